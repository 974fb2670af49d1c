#pragma once
// Rotation about one axis. The angle is this body's turn relative to the connected body about
// `axis`, in degrees, in the sense of Quaternion::AngleAxis, zero at the pose where the joint
// connected. The spring pulls it towards `targetPosition` with a torque of `spring` newton metres
// per radian, damped by `damper` per radian per second.
#include "engine/physics/joint.h"

namespace engine {

struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;  // degrees
};

struct JointLimits {
    float min = 0;  // degrees, -180..180
    float max = 0;
};

class HingeJoint final : public Joint {
  public:
    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool on);
    JointSpring spring() const { return spring_; }
    void SetSpring(JointSpring s);  // refused when not finite or negative
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits l);
    // Current angle in degrees (0 while the joint is not connected).
    float angle() const;

  private:
    bool useSpring_ = false;
    JointSpring spring_;
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace engine
