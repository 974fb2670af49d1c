#pragma once
// A gameplay scene reduced to what the level run, the contact rules and the contracts need:
// a fresh progress record, the run object with its sound sources, the game's display and the
// contract evaluator, woken together as a scene is.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_run_templates.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/progress/prefrences_manager.h"
#include "tests/game/bike/track_fixture.h"

namespace game::test {

// The game's display, without its start sequence: the run starts with the scene.
inline engine::GameObject* BuildTestDisplay() {
    return NewGamePlayPanel::Build(false)->gameObject();
}

class LevelRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshLaunch();
        record().lastSelectedMode = 1;
        record().lastSelecteEnvironment = 0;
        record().lastSelecteLevel = 0;
        world.BeginBatch();
        run = BuildLevelRun([] { return BuildTestDisplay(); });
        engine::GameObject::Create("contracts")->AddComponent<NewObjectiveManagerForContracts>();
        world.EndBatch();
        display = NewGamePlayPanel::instanceGamePlay.get();
        ASSERT_NE(display, nullptr);
        world.Frame(0.02f);
    }
    static PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    Star& stars(int mode = 1, int env = 0, int level = 0) {
        return record()
            .mode.at(static_cast<std::size_t>(mode - 1))
            .enviroment.at(static_cast<std::size_t>(env))
            .levels.at(static_cast<std::size_t>(level))
            .totalStar;
    }
    void SetContracts(Objectives a, Objectives b, Objectives c) {
        Star& s = stars(record().lastSelectedMode, record().lastSelecteEnvironment,
                        record().lastSelecteLevel);
        s.levelsObjective = {{a}, {b}, {c}};
        s.star = {0, 0, 0};
    }
    void Evaluate() { NewObjectiveManagerForContracts::ins->CheckForCurrentLevelObjectives(); }
    void Run(float seconds) { RunFor(world, seconds); }

    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    GameManager* run = nullptr;
    NewGamePlayPanel* display = nullptr;
};

}  // namespace game::test

namespace game::test {

// The test track as a level: its bike (with the rider's body and crash sensor), its run object,
// plus the display and the contract evaluator; 1 s ridden in.
class TrackRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshLaunch();
        world.scenes().Register(kTestTrackScene, kTestTrackName, [] {
            BuildTestTrackScene();
            BuildTestDisplay();
            engine::GameObject::Create("contracts")
                ->AddComponent<NewObjectiveManagerForContracts>();
        });
        world.scenes().LoadSceneNow(kTestTrackScene);
        bike = Singleton<BikeController>::instance.get();
        run = GameManager::instance.get();
        display = NewGamePlayPanel::instanceGamePlay.get();
        ASSERT_TRUE(bike && run && display);
        Run(1.0f);
    }
    void Run(float seconds) { RunFor(world, seconds); }
    static PrefrencesManager& record() { return PrefrencesManager::Shared(); }

    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    BikeController* bike = nullptr;
    GameManager* run = nullptr;
    NewGamePlayPanel* display = nullptr;
};

}  // namespace game::test
