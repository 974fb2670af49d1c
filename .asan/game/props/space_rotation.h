#pragma once
// Space scenery that turns a fixed number of degrees each frame (not scaled by time).
#include "engine/core/behaviour.h"

namespace game {

class SpaceRotation : public engine::Behaviour {
  public:
    float isXAxisMovement = 0, isYAxisMovement = 0, isZAxisMovement = 0;  // degrees per frame

    void Update() override;
};

}  // namespace game
