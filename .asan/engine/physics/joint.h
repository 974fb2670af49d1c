#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody and ties it to `connectedBody`
// (or to the world when there is none). The anchor is in the object's local space; the connected
// anchor in the connected body's local space (world space without one). Both frames are fixed
// when the joint first connects, so angles and offsets count from that pose. A joint whose
// connected body was set and is gone, or whose bodies are not simulated, does nothing.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class Backend;
struct JointProxy;
}  // namespace physics_detail

class Joint : public Behaviour {
  public:
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 a);
    // The joint's primary axis (the hinge axis), local to the object.
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 a);
    // When on (the default) the connected anchor is computed so that both anchors meet when the
    // joint connects. Setting the connected anchor turns it off.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector3 a);
    // Whether the two bodies still collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    void OnEnable() final;
    void OnDisable() final;

  protected:
    Joint() = default;
    // Limits, springs or drives changed: re-applied before the next step.
    void SettingsChanged();
    // Anchors or axes changed: the joint frames are taken again from the current pose.
    void FramesChanged();
    bool Refuse(bool finite, const char* what) const;
    // The constraint's current angle about one of its axes in degrees (0 while not connected).
    float MeasuredAngle(int axis) const;

  private:
    friend class physics_detail::Backend;
    Ref<Rigidbody> connected_;
    bool connectedSet_ = false;  // a body was given (so its loss disconnects the joint)
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
    Vector3 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    physics_detail::Backend* backend_ = nullptr;
    physics_detail::JointProxy* proxy_ = nullptr;
};

}  // namespace engine
