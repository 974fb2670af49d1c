#pragma once
// Lets its object fall when the rider arrives, by giving it a body. The body is made when the
// object wakes, switched off, and switched on then: the arrival mid-ride allocates nothing.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
}

namespace game {

class EnableRigidBodyComponent : public engine::Behaviour {
  public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<engine::Rigidbody> body_;  // the body made here, until switched on
};

}  // namespace game
