/*
 * Pins the force that keeps a rival near the player, and the integer draw tested beside it.
 * RubberBand picks a band by distance, by who leads and by the bet, and gives back either a fixed
 * force, a random one from a range, or the previous force when the distance falls exactly on a
 * limit between bands. Fixed forces are compared exactly, while ranges are sampled many times and
 * checked by their extremes. The generators have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/core/random.h"
#include "game/opponents/ai_bike_controller.h"

using game::AIBikeController;

namespace {

// A fixed force, or a range drawn between `first` (included) and `second` (excluded).
struct Expect {
    // A negative value marks an entry as drawn, which works because each fixed force in the table
    // is positive.
    float fixed;
    int first, second;
};
Expect Fixed(float f) {
    return {f, 0, 0};
}
Expect Drawn(int first, int second) {
    return {-1, first, second};
}

}  // namespace

TEST(RubberBand, GivesTheTablesForceForDistanceLeadAndBet) {
    // No band yields 777, so getting it back proves that the previous force was kept.
    constexpr float kPrevious = 777;
    struct Case {
        float d;
        bool leading;
        int bet;
        Expect force;
    };
    // Limits such as 10, 30 and 50 when leading, or 15, 55 and 70 when behind, belong to neither
    // neighbour. Bets change bands just above their limit: 5000 still counts as small and 5001
    // does not.
    const Case cases[] = {
        // Leading: eases off the further ahead it is; a big bet keeps it pushing.
        {0, true, 0, Fixed(38000)},
        {9.9f, true, 5000, Fixed(38000)},
        {9.9f, true, 5001, Fixed(45000)},
        {10, true, 0, Fixed(kPrevious)},
        {10.1f, true, 0, Fixed(30000)},
        {29.9f, true, 90000, Fixed(30000)},
        {30, true, 0, Fixed(kPrevious)},
        {40, true, 0, Fixed(20000)},
        {50, true, 0, Fixed(kPrevious)},
        {50.1f, true, 5000, Fixed(12900)},
        {400, true, 5001, Fixed(25500)},
        // Behind: the further back and the bigger the bet, the harder it chases.
        {0, false, 5000, Drawn(50000, 90000)},
        {14.9f, false, 5001, Drawn(70000, 100000)},
        {14.9f, false, 50000, Drawn(70000, 100000)},
        {14.9f, false, 50001, Drawn(80000, 200000)},
        {15, false, 0, Fixed(kPrevious)},
        {15.1f, false, 0, Drawn(506000, 100000)},
        {54.9f, false, 20000, Drawn(506000, 300000)},
        {30, false, 60000, Drawn(606000, 400000)},
        {55, false, 0, Fixed(kPrevious)},
        {60, false, 0, Drawn(100000, 950000)},
        {60, false, 50000, Drawn(200000, 990000)},
        {69.9f, false, 50001, Drawn(300000, 990000)},
        {70, false, 0, Fixed(kPrevious)},
        {70.1f, false, 5000, Fixed(1500000)},
        {70.1f, false, 50000, Fixed(2500000)},
        {1000, false, 50001, Fixed(3500000)},
    };
    engine::Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "d " << c.d << (c.leading ? " leading" : " behind") << " bet " << c.bet);
        if (c.force.fixed >= 0) {
            EXPECT_EQ(AIBikeController::RubberBand(c.d, c.leading, c.bet, kPrevious, random),
                      c.force.fixed);
            continue;
        }
        // Drawn anew every step, always within the range, whichever way round it is given.
        const int lo = std::min(c.force.first, c.force.second);
        const int hi = std::max(c.force.first, c.force.second);
        float seenMin = 1e9f, seenMax = -1;
        // Sampling with the same arguments shows that only the generator varies the result.
        for (int i = 0; i < 400; ++i) {
            const float f = AIBikeController::RubberBand(c.d, c.leading, c.bet, kPrevious, random);
            seenMin = std::min(seenMin, f);
            seenMax = std::max(seenMax, f);
        }
        // The first bound can come out and the second cannot, so the strict comparison changes
        // sides with the order. For 506000 and 100000 the draws must stay above 100000 and may
        // reach 506000.
        if (c.force.first < c.force.second) {
            EXPECT_GE(seenMin, lo);
            EXPECT_LT(seenMax, hi);
        } else {
            EXPECT_GT(seenMin, lo);
            EXPECT_LE(seenMax, hi);
        }
        // For 50000 to 90000 the extremes must lie more than 20000 apart.
        EXPECT_GT(seenMax - seenMin, (hi - lo) / 2.0f);  // spread over the range, not one value
    }
}

TEST(RubberBand, RandomBetweenIncludesTheFirstValueAndExcludesTheSecond) {
    engine::Random random(3);
    struct Case {
        int first, second;
        int lowest, highest;  // what may come out
    };
    // A reversed pair counts down from its first value, so 6 and 3 give 6, 5 or 4. Equal bounds
    // give that value rather than failing.
    const Case cases[] = {
        {3, 6, 3, 5},
        {6, 3, 4, 6},
        {5, 5, 5, 5},
        {-2, 1, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.second);
        int seenLow = INT_MAX, seenHigh = INT_MIN;
        for (int i = 0; i < 300; ++i) {
            const int v = AIBikeController::RandomBetween(c.first, c.second, random);
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        // The extremes must be hit exactly, not just respected. With at most three possible
        // values, 300 draws are ample to meet both ends.
        EXPECT_EQ(seenLow, c.lowest);
        EXPECT_EQ(seenHigh, c.highest);
    }
}
