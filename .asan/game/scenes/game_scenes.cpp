#include "game/scenes/game_scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/bike/circular_slider.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/sound_manager.h"
#include "game/progress/i_keep_on_load.h"
#include "game/progress/progress_store_manager.h"
#include "game/scenes/core_demo_scene.h"
#include "game/scenes/game_level_templates.h"
#include "game/scenes/icon_scene.h"
#include "game/scenes/test_track_scene.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

namespace {
// The progress store, the analytics logger and the video manager live in whichever scene a run
// starts with and stay for the whole run; a second copy removes itself.
void AddSurvivors() {
    engine::GameObject* store = engine::GameObject::Create("ProgressStore");
    store->AddComponent<I_KeepOnLoad>();
    store->AddComponent<ProgressStoreManager>();
    engine::GameObject::Create("Analytics")->AddComponent<Analytics_Manager>();
    engine::GameObject::Create("AdsManager")->AddComponent<_ads_manager>();
}
}  // namespace

void RegisterGameScenes(engine::SceneManager& scenes) {
    RegisterGameLevelTemplates();
    scenes.Register(0, "demo", [] {
        AddSurvivors();
        BuildCoreDemoScene();
    });
    scenes.Register(kTestTrackScene, kTestTrackName, [] {
        AddSurvivors();
        BuildTestTrackScene();
        NewGamePlayPanel* hud = NewGamePlayPanel::Build(false);
        if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
    });
    // The test track ridden as a level: countdown, pause and the level screens.
    scenes.Register(kTestTrackRunScene, kTestTrackRunName, [] {
        AddSurvivors();
        // Before the run object, which pauses or resumes the game sounds when it wakes.
        engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        BuildTestTrackScene();
        NewGamePlayPanel* hud = NewGamePlayPanel::Build();
        if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
    });
    scenes.Register(kIconScene, kIconSceneName, [] { BuildIconScene(); });
}

}  // namespace game
