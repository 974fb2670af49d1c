#pragma once
// A simulated body. The colliders on its object and on its children (down to the next body) form
// its shape. Values are the engine's: mass in kilograms, drag per second, angular values in
// radians per second, positions and directions in world space unless the name says "relative".
// A dynamic body at rest (slower than 0.1 m/s and 0.1 rad/s) for two seconds sleeps: it costs no
// step until something wakes it (a teleport or a move of its transform, a force or velocity that
// is not zero, a new mass, lock or gravity, a change of one of its joints, a moving body meeting
// it, what it rests on moving or leaving). Kinematic bodies never sleep. Non-finite inputs are
// refused with one log line; the body keeps its state.
// Disabling the component (or its object) takes the body out of the simulation; colliders below
// it then count as static, or join the next enabled body up the hierarchy.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

namespace physics_detail {
class Backend;
struct BodyProxy;
}  // namespace physics_detail

enum class ForceMode : int {
    Force = 0,           // continuous, mass-dependent: newtons over the step
    Acceleration = 5,    // continuous, ignores mass
    Impulse = 1,         // instant, mass-dependent
    VelocityChange = 2,  // instant, ignores mass
};

// Axis locks in world space, with the engine's flag values (122 = position X and Z and every
// rotation frozen: the body can only move vertically).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Rigidbody final : public Behaviour {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Refused (one log line) unless finite and above zero.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: each step the velocity is divided by (1 + drag * step). Refused when
    // negative or not finite; the same holds for angular drag.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Kinematic bodies follow their transform (or MovePosition) and push dynamic bodies with the
    // velocity of that motion; switching either way stops the body.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Whether its colliders meet anything (contacts, triggers, casts). Off, its triggers leave the
    // physics world, and a kinematic body holding no joint to a dynamic one leaves it too:
    // it costs no step until it detects collisions again, or turns dynamic, or a joint takes it,
    // and then rejoins where its transform is. Pairs it touched end without exit notifications.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass in the body's local space (position and rotation of its transform, scale
    // excluded). Computed from the colliders until set; setting it keeps the inertia tensor,
    // moves no object and may be done every step.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia (kg m^2).
    Vector3 inertiaTensor() const;

    // Velocity of the centre of mass, and angular velocity, in world space.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    // Pose of the body (its transform's world pose as the physics world sees it). Setting it
    // teleports the body and its transform at once.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves the body during the next step: a kinematic body travels there (pushing what it
    // meets), a dynamic one is placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Asleep (see above); Sleep stops the body and puts it to sleep at once, WakeUp wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class physics_detail::Backend;
    // The body in the physics world, built on demand; nullptr while not simulated.
    physics_detail::BodyProxy* Built() const;
    bool Refuse(bool finite, const char* what) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool comSet_ = false;  // centre of mass given by the game instead of the colliders
    Vector3 com_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is not simulated so it starts (again) with them.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    physics_detail::Backend* backend_ = nullptr;
    physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
