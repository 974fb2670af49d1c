#pragma once
// A plank that sets off when its starter (an object tagged "AnimPlay") reaches it: the plank's
// body is let go, the bike is thrown up and forward onto it, and from then on the plank carries
// the bike whenever the bike's wheels are down.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Rigidbody;
}

namespace game {

class MovementPhatta : public engine::Behaviour {
  public:
    // The velocity change that throws the bike onto the plank.
    static constexpr engine::Vector3 kLaunch{0, 35, -11};

    engine::Ref<engine::Rigidbody> rigid;  // one is added to its object when not set
    bool ismovement = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
    void invokeFunction();
};

}  // namespace game
