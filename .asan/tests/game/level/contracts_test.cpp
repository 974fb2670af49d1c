/*
 * Checks when a level's three contracts earn their stars. A test places contracts in the slots,
 * sets the counters that the display and the run hold, calls Evaluate and reads the star list.
 * Stars stay once earned, so the order of the steps matters: a state that must not earn a star has
 * to be evaluated before one that does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

#include "tests/game/level/run_fixture.h"

using namespace game;
using O = game::Objectives;

namespace {

// The run's counters, as the display and the level run hold them.
struct Counters {
    int front = 0, back = 0, collected = 0;
    float air = 0;
    bool won = false;
    float playTime = 0;
    int crashes = 0;
    bool beaten = false;
};

class Contracts : public test::LevelRunTest {
  protected:
    // Writes every counter, including those a row leaves out, which go back to their defaults.
    // Nothing set for one state can therefore carry over into the next.
    void Set(const Counters& c) {
        display->_front_flip = c.front;
        display->_back_flips = c.back;
        display->_collectables_index = c.collected;
        display->totalAirTime = c.air;
        display->_play_time = c.playTime;
        run->isWin = c.won;
        run->tutorialCount = c.crashes;
        GameManager::isBeatenByAI = c.beaten;
    }
};

}  // namespace

TEST_F(Contracts, EachKindHoldsExactlyAtItsThreshold) {
    struct Case {
        O kind;
        Counters below, at;
    };
    // Each row pairs a state just short of the contract with one that meets it. For flips_5, 2 + 2
    // = 4 flips fail and 4 + 1 = 5 pass. Limits are inclusive: 60.0 s passes and 60.01 s does not.
    // Where a row has plenty of the wrong flip, as frontFlip has three back flips, it shows that
    // only the right kind counts.
    const Case cases[] = {
        {O::finnishLine, {}, {.won = true}},
        {O::frontFlip, {.back = 3}, {.front = 1}},
        {O::frontFlip_2, {.front = 1}, {.front = 2}},
        {O::frontFlip_3, {.front = 2, .back = 5}, {.front = 3}},
        {O::frontFlip_4, {.front = 3}, {.front = 4}},
        {O::backFlip, {.front = 3}, {.back = 1}},
        {O::backFlip_2, {.back = 1}, {.back = 2}},
        {O::backFlip_3, {.back = 2}, {.back = 3}},
        {O::backFlip_4, {.front = 4, .back = 3}, {.back = 4}},
        {O::flips_2, {.front = 1}, {.front = 1, .back = 1}},
        {O::flips_3, {.back = 2}, {.front = 2, .back = 1}},
        {O::flips_4, {.front = 3}, {.back = 4}},
        {O::flips_5, {.front = 2, .back = 2}, {.front = 4, .back = 1}},
        {O::noMoreThan2Crashes, {.won = true, .crashes = 3}, {.won = true, .crashes = 2}},
        {O::noMoreThan2Crashes, {.won = false}, {.won = true}},
        {O::beatAI, {.won = true, .beaten = true}, {.won = true}},
        {O::beatAI, {.won = false}, {.won = true}},
        {O::isCollectEasyStar, {}, {.collected = 1}},
        {O::isCollectHardStar, {.collected = 1}, {.collected = 2}},
        {O::totalStars, {.collected = 1}, {.collected = 2}},
        {O::airTime, {.air = 9.99f}, {.air = 10}},
        {O::CompleteTime, {.won = true, .playTime = 60.01f}, {.won = true, .playTime = 60.0f}},
        {O::CompleteTime, {.playTime = 10}, {.won = true, .playTime = 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // In slot 1, between two contracts that never hold here.
        SetContracts(static_cast<O>(99), c.kind, static_cast<O>(-1));
        // Must come before the state that holds, because an earned star would remain.
        Set(c.below);
        Evaluate();
        EXPECT_EQ(stars().star, (std::vector<int>{0, 0, 0}));
        Set(c.at);
        Evaluate();
        EXPECT_EQ(stars().star, (std::vector<int>{0, 1, 0}));
    }
}

TEST_F(Contracts, SlotsAreTickedOneByOneAsTheRunGoesAndKeptAfterwards) {
    SetContracts(O::frontFlip, O::finnishLine, O::flips_3);
    // A slot without a tick object counts as not ticked, and a tick under an inactive parent does
    // too.
    auto ticked = [&](std::size_t s) {
        return display->tickObjectivesRunTime[s] &&
               display->tickObjectivesRunTime[s]->activeInHierarchy();
    };
    display->_front_flip = 1;
    Evaluate();
    EXPECT_EQ(stars().star, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(2));
    // One front flip and two back flips make the three that flips_3 asks for. The finish line in
    // slot 1 is still not crossed.
    display->_back_flips = 2;
    Evaluate();
    EXPECT_EQ(stars().star, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(ticked(2));
    EXPECT_FALSE(ticked(1));
    // Counters falling back (a new run) never take a star away.
    display->_front_flip = display->_back_flips = 0;
    Evaluate();
    EXPECT_EQ(stars().star, (std::vector<int>{1, 0, 1}));
}

TEST_F(Contracts, AStarFromAnEarlierRunIsKeptWithoutBeingAnnouncedAgain) {
    SetContracts(O::finnishLine, O::frontFlip, O::backFlip);
    // Slots 0 and 2 are already earned although the counters do not meet them now, so only slot 1
    // is left to announce.
    stars().star = {1, 0, 1};
    engine::AudioSource* fanfare = display->taskCompletionSound.get();
    ASSERT_NE(fanfare, nullptr);
    Evaluate();
    EXPECT_FALSE(fanfare->isPlaying());
    display->_front_flip = 1;
    Evaluate();
    EXPECT_EQ(stars().star, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(fanfare->isPlaying());  // the new one is announced
    // Silenced so that the last check can tell a repeated announcement from the sound still
    // playing.
    fanfare->Stop();
    Evaluate();
    EXPECT_FALSE(fanfare->isPlaying());
}

TEST_F(Contracts, OnlyModesOneToThreeHaveContracts) {
    for (int mode : {0, 4, 5}) {
        SCOPED_TRACE(mode);
        SetContracts(O::frontFlip, O::frontFlip, O::frontFlip);
        record().lastSelectedMode = mode;
        // Enough for all three slots, so the zeros expected below come from the mode alone.
        display->_front_flip = 3;
        Evaluate();
        // Back to mode 1 before the next pass, which places its contracts before choosing its
        // mode.
        record().lastSelectedMode = 1;
        EXPECT_EQ(stars().star, (std::vector<int>{0, 0, 0}));
    }
    for (int mode : {2, 3}) {
        record().lastSelectedMode = mode;
        SetContracts(O::frontFlip, O::backFlip, O::frontFlip);
        // The three front flips from the loop above still count, so slots 0 and 2 are earned and
        // the back flip slot is not.
        Evaluate();
        EXPECT_EQ(stars(mode).star, (std::vector<int>{1, 0, 1}));
    }
}

TEST_F(Contracts, AShortLevelEntryKeepsTheSlotsEvaluatedSoFar) {
    Star& s = stars();
    // The star list keeps three entries while only two contracts exist. Evaluate must cope with
    // the missing one without throwing and without losing the first two results.
    s.levelsObjective = {{O::frontFlip}, {O::frontFlip}};  // a third slot is missing
    s.star = {0, 0, 0};
    display->_front_flip = 1;
    Evaluate();
    EXPECT_EQ(s.star, (std::vector<int>{1, 1, 0}));
}

TEST_F(Contracts, AirTimeAddsUpOverSeveralJumps) {
    SetContracts(O::airTime, O::finnishLine, O::finnishLine);
    // Three jumps adding up to just over 5 s, counted as the display counts them.
    for (float jump : {1.5f, 2.0f, 1.6f}) {
        // Read before each jump: after two jumps the total is 2 * (1.5 + 2.0) = 7, still short of
        // 10. The third adds 3.2 and brings it to 10.2.
        EXPECT_EQ(stars().star[0], 0);
        // Adding 0.5 rounds to the nearest frame, so a product slightly below a whole number, as
        // floats can give, does not lose one.
        for (int f = 0; f < static_cast<int>(jump * 50 + 0.5f); ++f) {
            display->totalAirTime += 2 * 0.02f;
            Evaluate();
        }
    }
    EXPECT_EQ(stars().star[0], 1);
}
