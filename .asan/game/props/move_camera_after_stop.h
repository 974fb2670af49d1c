#pragma once
// Where a stopped orbit camera picks the rider up again: entering clears the stop flag.
#include "engine/core/behaviour.h"

namespace game {

class MoveCameraAfterStop : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
