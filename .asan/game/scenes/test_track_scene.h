#pragma once
// A track for riding the bikes before the levels exist: flat ground, a 30° climb, kickers with
// gaps for flips, a moving platform, a plateau and a loop, lit and fogged like the desert.
// Keys: the HUD bindings drive the bike; C crashes it, R respawns it at the start.
#include "engine/math/vector3.h"

namespace game {

inline constexpr int kTestTrackScene = 8;
inline constexpr const char* kTestTrackName = "TestTrack";

// Where the bike starts: on the flat, facing −Z.
inline constexpr engine::Vector3 kTestTrackStart{0, 0.2f, 0};
// A bike beyond this has reached the end wall.
inline constexpr float kTestTrackEndZ = -598.0f;

void BuildTestTrackScene();

// The track's profile pieces (z, y) — also used by the tests to know where slopes are.
struct TrackMarks {
    static constexpr float slopeStartZ = -40.0f;  // 30° climb starts
    static constexpr float slopeTopZ = -48.66f;   // ... and tops out at y = 5
    static constexpr float plateauY = 5.0f;
    static constexpr float kickerLipZ = -94.1f;    // first small kicker
    static constexpr float bigRampLipZ = -205.2f;  // the flip ramp
    static constexpr float platformZ = -310.0f;    // the moving platform's centre
    static constexpr float pushVolumeZ = -140.0f;  // a forward-push volume on the flat
    static constexpr float loopZ = -490.0f;        // the loop's foot ...
    static constexpr float loopRadius = 5.0f;      // ... and its size
};

}  // namespace game
