#pragma once
// One wheel of a bike as a sphere-cast suspension. Each physics step it sweeps a sphere of the
// wheel's radius down from its anchor and, on ground, pushes the bike's body with spring,
// damper, drive and brake forces at the contact point; it also lifts its end of the bike when
// asked (wheelie / stoppie push-up). Each frame it places and spins the visible wheel.
// The bike controller writes the torques and the push-up request; the wheel never reads the
// controls. Forces have no X component: bikes stay in the Y–Z plane.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Wheel : public engine::Behaviour {
  public:
    // Designer-set.
    float rest_length = 0.4f;     // anchor to wheel centre at rest
    float spring_travel = 0.15f;  // travel on each side of the rest length
    float spring = 3000.0f;
    float damper = 200.0f;
    float radius = 0.33f;
    engine::Ref<engine::Transform> Visual_Wheel;
    std::uint32_t detectionlayer = 0;
    bool align_steer_angle = false;

    // Suspension state.
    float min_length = 0;
    float max_length = 0;
    float spring_force = 0;
    float last_length = 0;
    float spring_velocity = 0;  // positive while compressing
    float damper_force = 0;
    engine::Vector3 wheel_velocity;  // of the wheel centre, in the anchor's axes
    float wheelrot = 0;              // degrees, not wrapped
    float spring_length = 0;
    engine::Vector3 suspension_force_offset;
    bool PushUp = false;
    engine::Ref<engine::Rigidbody> rgdbdy;
    engine::Vector3 Final_Force;
    float pushup_multiplier = 0;
    engine::Ref<Wheel> otherWheel;
    engine::RaycastHit hit;

    float motor_torque = 0;
    float brake_torque = 0;
    bool grounded = false;
    engine::Vector3 up_force;

    // Written by the bike controller each physics step.
    void Push_Up(bool push, float multiplier, Wheel* other);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    void Suspension();

    // The ground's normal in the last grounded step: how fast the ground turns under the wheel.
    engine::Vector3 lastNormal_;
    bool wasGrounded_ = false;
    engine::Vector3 SpringUp() const;
};

}  // namespace game
