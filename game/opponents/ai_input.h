#pragma once
// The opponent bike's control state: the throttle is held every frame, nothing else is ever
// pressed. The bike still waits for the countdown (its controller checks the level run).
#include "engine/core/behaviour.h"

namespace game {

class AI_Input : public engine::Behaviour {
  public:
    bool forward = false;
    bool brake = false;
    bool backlean = false;
    bool frontlean = false;

    void Update() override { forward = true; }
};

}  // namespace game
