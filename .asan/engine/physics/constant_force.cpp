/*
 * Looks up the Rigidbody afresh in each fixed step, does nothing without one, and applies just
 * those stored vectors that differ from zero under Vector3's tolerant equality.
 */
#include "engine/physics/constant_force.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void ConstantForce::FixedUpdate() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    const Vector3 zero = Vector3::zero();
    if (!(force_ == zero)) rb->AddForce(force_);
    if (!(relativeForce_ == zero)) rb->AddRelativeForce(relativeForce_);
    if (!(torque_ == zero)) rb->AddTorque(torque_);
    if (!(relativeTorque_ == zero)) rb->AddRelativeTorque(relativeTorque_);
}

}  // namespace engine
