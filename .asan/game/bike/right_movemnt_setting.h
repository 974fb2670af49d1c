#pragma once
// A trigger volume that pushes the rider forward while it stays inside.
#include "engine/core/behaviour.h"

namespace game {

class RightMovemntSetting : public engine::Behaviour {
  public:
    float spppededd = 2.0f;  // designer-set: push speed, units per second
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
