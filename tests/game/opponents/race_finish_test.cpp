#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/run/engine_runtime.h"
#include "game/level/game_manager.h"
#include "game/opponents/level4_beat_rival.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

class RaceFinish : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    // A collider on an object named and tagged as given.
    Collider& Entrant(const std::string& name, const std::string& tag) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        return *o->AddComponent<BoxCollider>();
    }
    LevelCompleteCheeckerForAI& Finish() {
        GameObject* o = GameObject::Create("finish");
        o->SetTag("Finish");
        o->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return *o->AddComponent<LevelCompleteCheeckerForAI>();
    }

    EngineRuntime runtime;
};

}  // namespace

TEST_F(RaceFinish, TheFirstOfPlayerAndOpponentToEnterDecidesAndLaterEntriesAreIgnored) {
    struct Case {
        const char* what;
        std::vector<const char*> tags;  // entries in order
        int isPlayerWon;
        bool decided;
    };
    const Case cases[] = {
        {"nobody yet", {}, 0, false},
        {"the player first", {"Player", "ai"}, 1, true},
        {"the opponent first", {"ai", "Player"}, 0, true},
        {"the player twice counts once", {"Player", "Player"}, 1, true},
        {"other colliders decide nothing", {"Untagged", "Checkpoint"}, 0, false},
        {"a prop before the player", {"Untagged", "Player", "ai"}, 1, true},
        {"a prop before the opponent", {"Untagged", "ai", "Player", "Player"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelCompleteCheeckerForAI& finish = Finish();
        ASSERT_EQ(LevelCompleteCheeckerForAI::ins.get(), &finish);
        for (const char* tag : c.tags)
            finish.OnTriggerEnter(Entrant(std::string(tag) + " bike", tag));
        EXPECT_EQ(finish.isPlayerWon, c.isPlayerWon);
        EXPECT_EQ(finish.once, c.decided);
        EXPECT_EQ(LevelCompleteCheeckerForAI::PlayerWon(), c.isPlayerWon != 0);
    }
}

TEST_F(RaceFinish, BothBikesCrossingInOneStepAreDecidedByTheFirstCallback) {
    LevelCompleteCheeckerForAI& finish = Finish();
    Collider& player = Entrant("player", "Player");
    Collider& opponent = Entrant("opponent", "ai");
    finish.OnTriggerEnter(opponent);
    finish.OnTriggerEnter(player);
    EXPECT_EQ(finish.isPlayerWon, 0);
    // A newer finish line (the next race) starts open and becomes the one read.
    LevelCompleteCheeckerForAI& next = Finish();
    EXPECT_FALSE(next.once);
    next.OnTriggerEnter(player);
    next.OnTriggerEnter(opponent);
    EXPECT_TRUE(LevelCompleteCheeckerForAI::PlayerWon());
    EXPECT_EQ(finish.isPlayerWon, 0);
}

TEST_F(RaceFinish, TheRivalsVolumeMarksTheRiderBeatenOnlyForTheRidersBody) {
    GameObject* o = GameObject::Create("rival volume");
    auto* rival = o->AddComponent<Level4BeatRival>();
    GameManager::isBeatenByAI = false;
    rival->OnTriggerEnter(Entrant("front wheel", "Player"));
    rival->OnTriggerEnter(Entrant("PlayerBike", "Player"));
    EXPECT_FALSE(GameManager::isBeatenByAI);
    rival->OnTriggerEnter(Entrant("PlayerCollider", "Untagged"));
    EXPECT_TRUE(GameManager::isBeatenByAI);
    GameManager::isBeatenByAI = false;
}
