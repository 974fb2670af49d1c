#pragma once
// Adds the same force and torque to the Rigidbody on its object every physics step while
// enabled. Relative values are in the body's local axes.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

class Rigidbody;

class ConstantForce final : public Behaviour {
  public:
    Vector3 force() const { return force_; }
    void SetForce(Vector3 f) { force_ = f; }
    Vector3 relativeForce() const { return relativeForce_; }
    void SetRelativeForce(Vector3 f) { relativeForce_ = f; }
    Vector3 torque() const { return torque_; }
    void SetTorque(Vector3 t) { torque_ = t; }
    Vector3 relativeTorque() const { return relativeTorque_; }
    void SetRelativeTorque(Vector3 t) { relativeTorque_ = t; }

    void FixedUpdate() override;

  private:
    Vector3 force_;
    Vector3 relativeForce_;
    Vector3 torque_;
    Vector3 relativeTorque_;
};

}  // namespace engine
