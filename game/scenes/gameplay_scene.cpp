#include "game/scenes/gameplay_scene.h"

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "game/bike/camera_follow.h"
#include "game/bike/circular_slider.h"
#include "game/content/content_levels.h"
#include "game/content/download_panels.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_run_templates.h"
#include "game/level/level_screens.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/level/sound_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/scenes/environment_scenery.h"
#include "game/scenes/game_scenes.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;

struct RunChoice {
    int environment = 0;
    int level = 0;
    int mode = 0;  // 0: the stored mode
};
std::optional<RunChoice> g_runChoice;

// Applies a level chosen on the command line once, over the record the store loaded.
void ApplyRunChoice() {
    if (!g_runChoice) return;
    SetRunSelection(g_runChoice->environment, g_runChoice->level, g_runChoice->mode);
    ApplyRunSelection(PrefrencesManager::Shared());
    g_runChoice.reset();
}

// Before any scenery comes in: a night sky, as level 9 of the desert keeps it.
void NightLighting() {
    engine::RenderSettings::SetSkyGradient(
        Color::FromBytes(8, 12, 30), Color::FromBytes(30, 36, 70), Color::FromBytes(14, 14, 22));
    engine::RenderSettings::SetAmbientSkyColor(Color::FromBytes(40, 48, 80));
    engine::RenderSettings::SetAmbientGroundColor(Color::FromBytes(30, 26, 30));
    engine::RenderSettings::SetFog(false);
}

}  // namespace

void ChooseLevelForThisRun(int environment, int level, int mode) {
    g_runChoice = RunChoice{environment, level, mode};
}

void BuildGameplayScene(int environment) {
    AddSurvivors();
    EnsureProgressLoaded();
    ApplyRunChoice();
    PrefrencesManager& p = PrefrencesManager::Shared();
    NightLighting();
    // Entered without its environment's content (chosen at launch, or skipped into): fetch it
    // first, then the scene opens again with it.
    if (environment >= 1 && environment <= 3) {
        PrefrencesManager clamped = p;
        GameLevelManagerController::ClampSelection(clamped);
        if (!LevelContentStored(environment, clamped.lastSelecteLevel)) {
            BuildContentFetchScene(environment, clamped.lastSelecteLevel);
            return;
        }
    }

    // The level container first, its levels inactive: the controller activates one.
    GameObject* levels = GameObject::Create("_levels");
    if (environment == 0) {
        // Only the chosen level is built; the others stay empty places of their index.
        PrefrencesManager clamped = p;
        GameLevelManagerController::ClampSelection(clamped);
        for (int i = 0; i < LevelCountOf(0); ++i) {
            GameObject* level = nullptr;
            if (i == clamped.lastSelecteLevel) level = BuildBundledLevel(0, i, levels->transform());
            if (!level) {
                level = GameObject::Create("Level " + std::to_string(i + 1), levels->transform());
                level->SetActive(false);
            }
        }
    }

    // The controller is created before the sound manager and the run, so that it pauses the
    // listener before the display lifts the pause.
    GameObject* controllerObject = GameObject::Create("GameLevelManagerController");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GameLevelManagerController>();
    controller->prefManager = &p;
    controller->_levels = levels;
    controller->bikeContainer = BikesDataContainer::Default();
    controllerObject->SetActive(true);

    BuildChaseRig(600);  // pointed at the bike when it spawns
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    SetLevelScreens(*BuildLevelRun({}));
    GameObject::Create("Contracts")->AddComponent<NewObjectiveManagerForContracts>();
    NewGamePlayPanel* hud = NewGamePlayPanel::Build();
    if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
}

void RegisterGameplayScenes(engine::SceneManager& scenes) {
    for (int env = 0; env < kEnvironmentCount; ++env)
        scenes.Register(GameplaySceneOf(env), kGameplaySceneNames[env],
                        [env] { BuildGameplayScene(env); });
    RegisterSceneries(scenes);
}

}  // namespace game
