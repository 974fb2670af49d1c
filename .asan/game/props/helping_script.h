#pragma once
// Receives two animation events of the animation on its object: "stopAnimator" switches the
// animation off, "animationSpeedRandom" sets its "speed" to a random 0.8 to 1.2 (crowds that
// do not move in step).
#include "engine/core/behaviour.h"

namespace game {

class helpingScript : public engine::Behaviour {
  public:
    void Awake() override;
    void stopAnimator();
    void animationSpeedRandom();
};

}  // namespace game
