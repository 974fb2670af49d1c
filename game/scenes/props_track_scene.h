#pragma once
// A track that shows every level prop in one ride (holding accelerate is enough): a wall and a
// plank fence that break, a plank bridge that collapses, a TNT gate, a barrel that drops onto a
// truck, a rising gate and sliding doors, hanging ice and a snow ledge, a fireball knocked
// down, a storm of rain and lightning, the set pieces that switch and animate, and a moving
// plank that throws the bike up and carries it; in the desert's daylight, with an asteroid belt
// in the sky. Keys as on the bike test track (R respawns at the start).
#include "engine/math/vector3.h"

namespace game {

inline constexpr int kPropsTrackScene = 10;
inline constexpr const char* kPropsTrackName = "PropsTrack";

inline constexpr engine::Vector3 kPropsTrackStart{0, 0.2f, 0};

// Where the props stand along the track (z of each set piece).
struct PropsMarks {
    static constexpr float wallZ = -45;
    static constexpr float fenceZ = -75;
    static constexpr float bridgeZ = -100;  // the bridge runs 10 m from here
    static constexpr float bridgePlanks = 10;
    static constexpr float tntZ = -140;
    static constexpr float truckZ = -185;
    static constexpr float gateZ = -225;
    static constexpr float doorsZ = -255;
    static constexpr float iceZ = -280;
    static constexpr float snowZ = -292;
    static constexpr float fireballZ = -315;
    static constexpr float stormFromZ = -330;
    static constexpr float stormLength = 110;
    static constexpr float plankZ = -470;
    static constexpr float plankLength = 24;
    static constexpr float plankTravel = 120;
    static constexpr float endZ = -760;
};

void BuildPropsTrackScene();

}  // namespace game
