#pragma once
// A delayed push: 3 seconds after the rider enters, `force` is given to its body as an impulse,
// whether or not the rider is still inside (or still riding).
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "game/bike/trigger.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AddForceToPlayer : public Trigger {
  public:
    static constexpr float kDelay = 3.0f;

    engine::Vector3 force{0, 400, 0};
    bool isApplyOnAI = false;  // kept for the level data; opponents are never pushed
    engine::Ref<engine::Rigidbody> rgdbdy;

    void OnTriggerEnter(engine::Collider& other) override;
    // The delayed step: the impulse on the body that entered last.
    void ApplyForce();
};

}  // namespace game
