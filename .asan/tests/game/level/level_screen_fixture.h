#pragma once
// The level screens' tests start from the test track ridden as a level (the display with its
// start sequence, the level run, a sound manager), a fresh record and 20 ms frames.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/ui_test_driver.h"
#include "game/bike/bike_controller.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/bike/track_fixture.h"

namespace game::test {

class LevelScreens {
  public:
    LevelScreens() { FreshLaunch(); }
    ~LevelScreens() {
        driver.reset();
        runtime.reset();
    }
    // Loads the run scene with the selection (mode 1-based, environment, level index).
    void Load(int mode = 1, int environment = 0, int level = 0) {
        PrefrencesManager& p = PrefrencesManager::Shared();
        p.lastSelectedMode = mode;
        p.lastSelecteEnvironment = environment;
        p.lastSelecteLevel = level;
        driver.reset();
        runtime.reset();  // one world at a time
        runtime = std::make_unique<engine::EngineRuntime>();
        RegisterGameScenes(world().scenes());
        if (!world().scenes().HasScene(1)) world().scenes().Register(1, "menu", [] {});
        world().scenes().LoadSceneNow(kTestTrackRunScene);
        hud = NewGamePlayPanel::instanceGamePlay.get();
        bike = Singleton<BikeController>::instance.get();
        driver = std::make_unique<engine::UiTestDriver>(world());
    }
    engine::World& world() { return runtime->world(); }
    void Step(float seconds) { RunFor(world(), seconds); }
    GameManager& run() { return *GameManager::instance; }
    // Lifts the bike out of reach of the ground, held still: it flies until let go.
    void HoldInTheAir() {
        engine::Vector3 high{0, 60, 0};
        bike->rgdbdy->SetIsKinematic(true);
        bike->rgdbdy->SetPosition(high);
        bike->transform()->SetPosition(high);
    }
    // Puts the held bike back upright just above the start and lets it drop.
    void LetGoJustAboveTheGround() {
        const engine::Vector3 low{0, 0.6f, 0};
        const engine::Quaternion upright = engine::Quaternion::Euler(0, 180, 0);
        bike->transform()->SetPositionAndRotation(low, upright);
        bike->rgdbdy->SetPosition(low);
        bike->rgdbdy->SetRotation(upright);
        bike->rgdbdy->SetIsKinematic(false);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) {
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<engine::EngineRuntime> runtime;
    std::unique_ptr<engine::UiTestDriver> driver;
    NewGamePlayPanel* hud = nullptr;
    BikeController* bike = nullptr;
};

}  // namespace game::test
