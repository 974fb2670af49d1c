#pragma once
// Puts a level object into another place, turn and size in the multiplayer mode (a ramp or a
// collider moved so the rivals' lines stay clear); in the other modes it stays as placed.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace game {

class ColliderAdjustmentForMultiplayer : public engine::Behaviour {
  public:
    engine::Vector3 objectPositions;
    engine::Vector3 objectRotation;  // Euler angles, degrees
    engine::Vector3 objectScale{1, 1, 1};

    void Start() override;
};

}  // namespace game
