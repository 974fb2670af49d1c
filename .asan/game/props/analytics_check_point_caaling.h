#pragma once
// A checkpoint marker that only sounds: the run's checkpoint sound plays as the rider passes.
#include "engine/core/behaviour.h"

namespace game {

class AnalyticsCheckPointCaaling : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
