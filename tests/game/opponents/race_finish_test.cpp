/*
 * Checks how a race against an opponent is decided and what follows for the rider. The finish line
 * takes the first entry tagged "Player" or "ai" as the result and keeps it, and the static
 * PlayerWon() reports the result of the newest line. The tests call OnTriggerEnter by hand, which
 * fixes the order of entries instead of leaving it to the physics step. The bet race tests go one
 * step further: after the line is decided, the rider's body enters it, and the win flag, the
 * logged events and the animator are read. Volumes for a rival and for loop pieces are checked for
 * which colliders they answer to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/analytics.h"
#include "engine/run/engine_runtime.h"
#include "game/level/body_trigger.h"
#include "game/level/game_manager.h"
#include "game/level/loop_switch.h"
#include "game/opponents/level4_beat_rival.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/services/analytics_manager.h"
#include "tests/game/level/run_fixture.h"

using namespace engine;
using namespace game;

namespace {

class RaceFinish : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    // A collider on an object named and tagged as given.
    Collider& Entrant(const std::string& name, const std::string& tag) {
        // Each call makes a new object, so two entries with the same tag come from two different
        // colliders. What the finish line remembers is therefore the race, not who has already
        // been through.
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        return *o->AddComponent<BoxCollider>();
    }
    // Creating a finish also makes it the current one: `ins` points at the checker made last, even
    // while earlier lines still exist.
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
        // Zero stands both for a lost race and for one not decided yet, so the `decided` flag is
        // needed to tell the two apart.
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
        // Lines from earlier cases are not removed, so this confirms that the static read below
        // concerns the line of this case.
        ASSERT_EQ(LevelCompleteCheeckerForAI::ins.get(), &finish);
        // Take "a prop before the opponent": the untagged entry leaves `once` false, "ai" then
        // sets it with isPlayerWon at 0, and the two player entries after that change nothing.
        for (const char* tag : c.tags)
            finish.OnTriggerEnter(Entrant(std::string(tag) + " bike", tag));
        EXPECT_EQ(finish.isPlayerWon, c.isPlayerWon);
        EXPECT_EQ(finish.once, c.decided);
        EXPECT_EQ(LevelCompleteCheeckerForAI::PlayerWon(), c.isPlayerWon != 0);
    }
}

// There is no tie: when both bikes arrive in the same physics step, the order of the callbacks
// alone settles the race.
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
    // The old line keeps its own result although the newer race went the other way, so the result
    // is held per line and not shared.
    EXPECT_EQ(finish.isPlayerWon, 0);
}

// The object's name decides here, not its tag: a wheel and a bike tagged "Player" are ignored,
// while an untagged "PlayerCollider" counts.
TEST_F(RaceFinish, TheRivalsVolumeMarksTheRiderBeatenOnlyForTheRidersBody) {
    GameObject* o = GameObject::Create("rival volume");
    auto* rival = o->AddComponent<Level4BeatRival>();
    // The flag is static and outlives the objects of a test, so it is cleared before use and again
    // at the end.
    GameManager::isBeatenByAI = false;
    rival->OnTriggerEnter(Entrant("front wheel", "Player"));
    rival->OnTriggerEnter(Entrant("PlayerBike", "Player"));
    EXPECT_FALSE(GameManager::isBeatenByAI);
    rival->OnTriggerEnter(Entrant("PlayerCollider", "Untagged"));
    EXPECT_TRUE(GameManager::isBeatenByAI);
    GameManager::isBeatenByAI = false;
}

namespace {

// The player's bike on the test track in a bet race, crossing a finish line whose race the
// opponent or the player has already decided.
class BetRaceFinish : public test::TrackRunTest, public ::testing::WithParamInterface<bool> {
  protected:
    // The base fixture is set up first, and the bet race mode, the recording service and the
    // analytics manager are then put on top of it.
    void SetUp() override {
        test::TrackRunTest::SetUp();
        record().lastSelectedMode = 4;
        Analytics::SetService(&events);
        GameObject::Create("analytics")->AddComponent<Analytics_Manager>();
    }
    // The service was given the address of a member of this fixture, so it is taken away before
    // that member is destroyed.
    void TearDown() override { Analytics::SetService(nullptr); }
    // Tells whether an event of this name was logged at least once; repeats are not counted.
    bool Logged(const std::string& name) const {
        for (const RecordingAnalytics::Event& e : events.events())
            if (e.name == name) return true;
        return false;
    }

    RecordingAnalytics events;
};

}  // namespace

// Runs once for each winner. The finish checker is decided first, then the rider's body enters the
// same volume, and the reaction has to follow the result already stored.
TEST_P(BetRaceFinish, TheRiderCelebratesAWonRaceAndConcedesALostOne) {
    const bool playerFirst = GetParam();
    GameObject* line = GameObject::Create("finish");
    line->SetTag("Finish");
    auto* volume = line->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    auto* checker = line->AddComponent<LevelCompleteCheeckerForAI>();
    GameObject* opponent = GameObject::Create("opponent");
    opponent->SetTag("ai");
    Collider* opponentHull = opponent->AddComponent<BoxCollider>();
    Collider* playerHull = bike->GetComponent<Collider>();
    // The checker goes by tag, so without "Player" on the bike's own object the player's entry
    // would decide nothing and both runs would end as a loss.
    ASSERT_TRUE(playerHull && bike->gameObject()->CompareTag("Player"));
    // Both racers enter in each run and only the order changes, so the second entry must not
    // overturn the first.
    checker->OnTriggerEnter(playerFirst ? *playerHull : *opponentHull);
    checker->OnTriggerEnter(playerFirst ? *opponentHull : *playerHull);

    BodyTrigger* body =
        bike->transform()->Find("PlayerCollider")->gameObject()->GetComponent<BodyTrigger>();
    // Deciding the race and finishing the level are separate: the bike's collider informed the
    // checker, but it is the body entering the volume that ends the run.
    body->OnTriggerEnter(*volume);
    // Gives the finish some game time to play out before the results are read.
    Run(0.3f);
    EXPECT_TRUE(run->isWin);  // the level is finished either way
    // Together these two checks demand that the matching event was logged and the opposite one was
    // not.
    EXPECT_EQ(Logged("player_win"), playerFirst);
    EXPECT_EQ(Logged("player_lose"), !playerFirst);
    // The animator's value is 0 after a win and 1, 2 or 3 after a loss. The loss accepts any of
    // the three.
    const int defeat = bike->riderAnimator()->GetInteger("defeat");
    if (playerFirst)
        EXPECT_EQ(defeat, 0);
    else
        EXPECT_TRUE(defeat >= 1 && defeat <= 3) << defeat;
}

INSTANTIATE_TEST_SUITE_P(WhoCrossedFirst, BetRaceFinish, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs after who crossed first, so a failure shows
                             // "Player" or "Opponent" in place of an index.
                             return info.param ? "Player" : "Opponent";
                         });

TEST_F(RaceFinish, ALoopSwitchesForThePlayerAndTheOpponentButNotForProps) {
    struct Case {
        const char* tag;
        bool switches;
    };
    const Case cases[] = {{"Player", true}, {"ai", true}, {"Untagged", false}, {"ground", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject* quarter = GameObject::Create("quarter");
        auto* on = quarter->AddComponent<MeshCollider>();
        auto* off = quarter->AddComponent<MeshCollider>();
        // The pair starts with `on` off and `off` on, the opposite of the switched state. A switch
        // must change both colliders, and a prop must leave both as they were.
        on->SetEnabled(false);
        auto* loop = GameObject::Create("switch")->AddComponent<LoopSwitch>();
        loop->enable = on;
        loop->disable = off;
        loop->OnTriggerEnter(Entrant("bike", c.tag));
        EXPECT_EQ(on->enabled(), c.switches);
        EXPECT_EQ(off->enabled(), !c.switches);
    }
}
