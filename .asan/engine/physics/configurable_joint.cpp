/*
 * Stores joint settings after checking them, then signals one of two kinds of change. Axis and
 * space edits call FramesChanged(), while motions, drives, limits and targets call
 * SettingsChanged().
 */
#include "engine/physics/configurable_joint.h"

#include <cmath>

namespace engine {

void ConfigurableJoint::SetSecondaryAxis(Vector3 a) {
    // Refuse() takes the condition that must hold and returns true when it does not, so the stored
    // value survives bad input.
    if (Refuse(a.isFinite(), "secondary axis")) return;
    secondaryAxis_ = a;
    FramesChanged();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool on) {
    if (on == worldSpace_) return;
    worldSpace_ = on;
    FramesChanged();
}

void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
    motion_[index] = m;
    SettingsChanged();
}

void ConfigurableJoint::SetDrive(int index, JointDrive d) {
    // The maximum force is tested only for NaN, so infinity passes, whereas spring and damper must
    // be finite and not negative.
    const bool ok = std::isfinite(d.positionSpring) && std::isfinite(d.positionDamper) &&
                    d.positionSpring >= 0 && d.positionDamper >= 0 && !std::isnan(d.maximumForce);
    if (Refuse(ok, "or negative drive")) return;
    drive_[index] = d;
    SettingsChanged();
}

// The slot is a reference to the member being set, which lets all five limit setters share one
// check.
void ConfigurableJoint::SetLimit(SoftJointLimit& slot, SoftJointLimit l) {
    if (Refuse(std::isfinite(l.limit), "limit")) return;
    slot = l;
    SettingsChanged();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
    SetLimit(linearLimit_, l);
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
    SetLimit(lowAngularX_, l);
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
    SetLimit(highAngularX_, l);
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
    SetLimit(angularY_, l);
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
    SetLimit(angularZ_, l);
}

void ConfigurableJoint::SetTargetPosition(Vector3 p) {
    if (Refuse(p.isFinite(), "target position")) return;
    targetPosition_ = p;
    SettingsChanged();
}

void ConfigurableJoint::SetTargetRotation(Quaternion q) {
    if (Refuse(q.isFinite(), "target rotation")) return;
    // Normalising here means readers of the target get a rotation free of the caller's scale.
    targetRotation_ = q.normalized();
    SettingsChanged();
}

}  // namespace engine
