#pragma once
// The twenty kinds of level contract, stored in the progress text as their integer values.
namespace game {

enum class Objectives : int {
    finnishLine = 0,
    frontFlip = 1,
    frontFlip_2 = 2,
    frontFlip_3 = 3,
    frontFlip_4 = 4,
    backFlip = 5,
    backFlip_2 = 6,
    backFlip_3 = 7,
    backFlip_4 = 8,
    flips_2 = 9,
    flips_3 = 10,
    flips_4 = 11,
    flips_5 = 12,
    noMoreThan2Crashes = 13,
    beatAI = 14,
    isCollectEasyStar = 15,
    isCollectHardStar = 16,
    totalStars = 17,
    airTime = 18,
    CompleteTime = 19,
};

inline constexpr int kObjectiveCount = 20;

}  // namespace game
