/*
 * Stores the hinge's spring and limits and reports accepted changes through SettingsChanged; the
 * angle is read back from the backend.
 */
#include "engine/physics/hinge_joint.h"

#include <cmath>

namespace engine {

void HingeJoint::SetUseSpring(bool on) {
    useSpring_ = on;
    SettingsChanged();
}

void HingeJoint::SetSpring(JointSpring s) {
    const bool ok = std::isfinite(s.spring) && std::isfinite(s.damper) &&
                    std::isfinite(s.targetPosition) && s.spring >= 0 && s.damper >= 0;
    // Refuse returns true when the value must be dropped, and its text completes "refused a
    // non-finite or negative spring".
    if (Refuse(ok, "or negative spring")) return;
    spring_ = s;
    SettingsChanged();
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    SettingsChanged();
}

void HingeJoint::SetLimits(JointLimits l) {
    if (Refuse(std::isfinite(l.min) && std::isfinite(l.max), "limit")) return;
    limits_ = l;
    SettingsChanged();
}

float HingeJoint::angle() const {
    return MeasuredAngle(0);
}

}  // namespace engine
