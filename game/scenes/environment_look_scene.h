#pragma once
// Preview scenes of the environment looks: a short stretch of track with the bike parked on it,
// seen by the chase camera, under each environment's sky, light and scenery. They show what a
// level of that environment looks like before its levels exist.
namespace game {

struct LookScene {
    int buildIndex;
    const char* name;
    int environment;  // 0 desert, 1 lava, 2 snow, 3 city
    int level;        // 0-based, for the looks that change by level
};

inline constexpr LookScene kLookScenes[] = {
    {11, "LookDesert", 0, 0}, {12, "LookDesertNight", 0, 8}, {13, "LookLava", 1, 0},
    {14, "LookSnow", 2, 0},   {15, "LookCity", 3, 0},
};

void BuildEnvironmentLookScene(const LookScene& look);

}  // namespace game
