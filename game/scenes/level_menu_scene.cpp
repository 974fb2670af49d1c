/*
 * Builds a one-screen level picker for environment 0: a sky, a camera and a canvas with a grid of
 * numbered buttons, as many as LevelCountOf(0) gives. The shared progress record decides which
 * buttons respond. A click writes the choice back into that record, saves it and loads the
 * gameplay scene, which takes its level from there.
 */
#include "game/scenes/level_menu_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/level/game_level_manager_controller.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

namespace {

namespace uf = engine::ui_factory;

// Whether desert level `level` is open in the selected mode (the bet race has no list: the
// easy mode's stands in).
bool Unlocked(const PrefrencesManager& p, int level) {
    if (p.mode.empty()) return level == 0;
    // The stored mode counts from 1, the list from 0. The clamp keeps odd values inside the list:
    // 0 reads the first entry, and 5 with four entries reads the last.
    const int m = std::clamp(p.lastSelectedMode - 1, 0, static_cast<int>(p.mode.size()) - 1);
    const Mode& mode = p.mode[static_cast<std::size_t>(m)];
    if (mode.enviroment.empty()) return level == 0;
    const auto& levels = mode.enviroment[0].levels;
    // A level the record has no entry for counts as locked; the size test has to come before the
    // indexing.
    return level < static_cast<int>(levels.size()) &&
           levels[static_cast<std::size_t>(level)].levelUnlocked == 1;
}

}  // namespace

void BuildLevelMenuScene() {
    EnsureProgressLoaded();
    engine::RenderSettings::SetSkyGradient(engine::Color::FromBytes(60, 110, 190),
                                           engine::Color::FromBytes(240, 190, 130),
                                           engine::Color::FromBytes(120, 90, 60));
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();

    engine::Canvas* canvas = uf::CreateCanvas("Level menu");
    engine::Transform* root = canvas->transform();
    engine::Text* title = uf::CreateText(root, "Title", "Desert: choose a level", 44);
    uf::RectOf(title->gameObject())->anchoredPosition = {0, 280};
    uf::RectOf(title->gameObject())->sizeDelta = {900, 70};

    const PrefrencesManager& p = PrefrencesManager::Shared();
    constexpr int kColumns = 5;
    for (int i = 0; i < LevelCountOf(0); ++i) {
        engine::Button* b =
            uf::CreateButton(root, "Level " + std::to_string(i + 1), std::to_string(i + 1));
        engine::RectTransform* r = uf::RectOf(b->gameObject());
        r->sizeDelta = {150, 96};
        // Five to a row, filled left to right and then downwards: i = 7 is column 2, row 1, so x =
        // -380 + 380 = 0 and y = 150 - 120 = 30.
        r->anchoredPosition = {-380.0f + 190.0f * static_cast<float>(i % kColumns),
                               150.0f - 120.0f * static_cast<float>(i / kColumns)};
        b->interactable = Unlocked(p, i);
        b->onClick.AddListener([i] {
            // The selection must be in the record before the load. The stored mode is left as it
            // was.
            PrefrencesManager& record = PrefrencesManager::Shared();
            record.lastSelecteEnvironment = 0;
            record.lastSelecteLevel = i;
            SaveProgress();
            engine::Scenes::LoadScene(GameplaySceneOf(0));
        });
    }
}

}  // namespace game
