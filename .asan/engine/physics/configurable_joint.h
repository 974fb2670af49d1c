#pragma once
// A joint with a free, limited or locked setting per axis and spring drives towards a target.
// The joint axes are `axis` (X), `secondaryAxis` (Y) and their cross product (Z), local to the
// object, or world directions when configuredInWorldSpace. Linear drives pull this body's anchor
// towards the connected anchor + targetPosition (in joint axes); angular drives turn the body
// towards targetRotation relative to the pose where the joint connected. Drive forces are not
// capped (maximumForce is kept for completeness).
#include "engine/math/quaternion.h"
#include "engine/physics/joint.h"

namespace engine {

enum class ConfigurableJointMotion : int { Locked = 0, Limited = 1, Free = 2 };

struct JointDrive {
    float positionSpring = 0;  // force per metre (torque per radian for angular drives)
    float positionDamper = 0;
    float maximumForce = 3.4028233e38f;
};

struct SoftJointLimit {
    float limit = 0;  // metres for the linear limit, degrees for angular ones
};

class ConfigurableJoint final : public Joint {
  public:
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vector3 a);
    bool configuredInWorldSpace() const { return worldSpace_; }
    void SetConfiguredInWorldSpace(bool on);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Limited linear axes move within +-limit.
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit l);
    SoftJointLimit lowAngularXLimit() const { return lowAngularX_; }
    void SetLowAngularXLimit(SoftJointLimit l);
    SoftJointLimit highAngularXLimit() const { return highAngularX_; }
    void SetHighAngularXLimit(SoftJointLimit l);
    SoftJointLimit angularYLimit() const { return angularY_; }  // +-limit, below 90
    void SetAngularYLimit(SoftJointLimit l);
    SoftJointLimit angularZLimit() const { return angularZ_; }  // +-limit
    void SetAngularZLimit(SoftJointLimit l);

    JointDrive xDrive() const { return drive_[0]; }
    JointDrive yDrive() const { return drive_[1]; }
    JointDrive zDrive() const { return drive_[2]; }
    JointDrive angularXDrive() const { return drive_[3]; }
    JointDrive angularYZDrive() const { return drive_[4]; }
    void SetXDrive(JointDrive d) { SetDrive(0, d); }
    void SetYDrive(JointDrive d) { SetDrive(1, d); }
    void SetZDrive(JointDrive d) { SetDrive(2, d); }
    void SetAngularXDrive(JointDrive d) { SetDrive(3, d); }
    void SetAngularYZDrive(JointDrive d) { SetDrive(4, d); }

    Vector3 targetPosition() const { return targetPosition_; }
    void SetTargetPosition(Vector3 p);
    Quaternion targetRotation() const { return targetRotation_; }
    void SetTargetRotation(Quaternion q);

  private:
    void SetMotion(int index, ConfigurableJointMotion m);
    void SetDrive(int index, JointDrive d);
    void SetLimit(SoftJointLimit& slot, SoftJointLimit l);

    Vector3 secondaryAxis_ = Vector3::up();
    bool worldSpace_ = false;
    ConfigurableJointMotion motion_[6] = {
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularX_;
    SoftJointLimit highAngularX_;
    SoftJointLimit angularY_;
    SoftJointLimit angularZ_;
    JointDrive drive_[5];
    Vector3 targetPosition_;
    Quaternion targetRotation_;
};

}  // namespace engine
