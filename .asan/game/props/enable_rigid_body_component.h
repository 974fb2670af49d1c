#pragma once
// Lets its object fall when the rider arrives, by giving it a body.
#include "engine/core/behaviour.h"

namespace game {

class EnableRigidBodyComponent : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
