#pragma once
// The rider's crash sensor: small trigger volumes on the rider's head and upper body, where a
// real crash touches the ground first. Ground (layer "ground", not tagged "DontDie") touching
// one is a crash.
//
// Two contacts are not crashes: a rider already down (the ragdoll bouncing along the ground
// would count a crash per bounce) and the moments after a respawn, while the rider's limbs are
// carried over to the new place and can pass through the ground on the way.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
}

namespace game {

class Triggers : public engine::Behaviour {
  public:
    // A sensor that moves further than this in one physics step was carried by a respawn.
    static constexpr float kRespawnJump = 1.5f;
    // Seconds after a respawn during which the sensor does not report.
    static constexpr float kRespawnGrace = 0.5f;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A crash: through the level controller when the scene has one, else straight to the bike.
    static void ReportCrash();

  private:
    engine::Vector3 last_;
    bool hasLast_ = false;
    float quietUntil_ = 0;
};

}  // namespace game
