// Joints as Bullet 6-dof spring constraints. Bullet's body A is the connected body (or the
// fixed world), B the joint's own body, so the constraint's angles and offsets read as "this body
// relative to the connected one".
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

btTransform PoseOf(const Transform* t) {
    return Pose(t->position(), t->rotation());
}

// Divides v by s per component, undoing Vector3::Scale; a zero scale component gives 0 instead of
// infinity. (3, 4, 5) with scale (2, 0, 1) becomes (1.5, 0, 5).
Vector3 InverseScale(Vector3 v, Vector3 s) {
    auto inv = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
    return Vector3::Scale(v, {inv(s.x), inv(s.y), inv(s.z)});
}

// Columns: the primary axis, the secondary axis made perpendicular, their cross product.
btMatrix3x3 Basis(Vector3 primary, Vector3 secondary) {
    Vector3 x = primary.normalized();
    if (x.sqrMagnitude() == 0.0f) x = Vector3::right();
    // Taking away the part of the secondary axis that lies along x leaves the part at right angles
    // to it.
    Vector3 y = secondary - x * Vector3::Dot(x, secondary);
    // Nothing usable is left when the two axes are parallel. A hinge about (0, 1, 0) gets here,
    // since up is passed as its secondary axis: x.y is 1, so forward is taken instead of up, which
    // would cancel out again.
    if (y.sqrMagnitude() < 1e-8f) {
        y = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
        y = y - x * Vector3::Dot(x, y);
    }
    y = y.normalized();
    const Vector3 z = Vector3::Cross(x, y);
    // The constructor takes its values row by row, so x, y and z end up as columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

constexpr btScalar kFree[2] = {1, -1};  // lower above upper: no limit
constexpr btScalar kJointErp = 0.8f;

// Equal limits hold the axis at zero. Axes 0 to 2 are shifts along the joint frame's x, y and z, 3
// to 5 the turns about them.
void Lock(btGeneric6DofSpring2Constraint& c, int axis) {
    c.setLimit(axis, 0, 0);
}
void Free(btGeneric6DofSpring2Constraint& c, int axis) {
    c.setLimit(axis, kFree[0], kFree[1]);
}

// Switching a spring off leaves its old stiffness, damping and target in the constraint, where
// they do nothing; switching it on writes all three again.
void Spring(btGeneric6DofSpring2Constraint& c, int axis, bool on, float stiffness, float damping,
            float target) {
    c.enableSpring(axis, on);
    if (!on) return;
    c.setStiffness(axis, stiffness);
    c.setDamping(axis, damping);
    c.setEquilibriumPoint(axis, target);
}

// lo and hi count only for Limited, in the constraint's own sign and units (radians for axes 3 to
// 5).
void Motion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion m, float lo,
            float hi) {
    switch (m) {
        case ConfigurableJointMotion::Locked:
            Lock(c, axis);
            break;
        case ConfigurableJointMotion::Limited:
            c.setLimit(axis, lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            Free(c, axis);
            break;
    }
}

// Bullet measures a turn about one axis with the opposite sign (its Euler extraction reads the
// relative basis transposed); single-axis angles, targets and limits are mirrored here.
void ConfigureHinge(btGeneric6DofSpring2Constraint& c, const HingeJoint& h) {
    for (int i = 0; i < 3; ++i)
        Lock(c, i);
    // Mirroring also swaps the ends: limits of -30 to 90 degrees become -90 to 30, so lower stays
    // below upper. Passing them unswapped would read as no limit.
    if (h.useLimits())
        c.setLimit(3, -h.limits().max * Mathf::Deg2Rad, -h.limits().min * Mathf::Deg2Rad);
    else
        Free(c, 3);
    Lock(c, 4);
    Lock(c, 5);
    const JointSpring s = h.spring();
    Spring(c, 3, h.useSpring(), s.spring, s.damper, -s.targetPosition * Mathf::Deg2Rad);
}

void ConfigureConfigurable(btGeneric6DofSpring2Constraint& c, const ConfigurableJoint& j) {
    const float l = j.linearLimit().limit;
    Motion(c, 0, j.xMotion(), -l, l);
    Motion(c, 1, j.yMotion(), -l, l);
    Motion(c, 2, j.zMotion(), -l, l);
    // Mirrored and swapped as for the hinge: low -20 and high 70 become -70 to 20. The y and z
    // ranges below are symmetric, so mirroring would not change them.
    Motion(c, 3, j.angularXMotion(), -j.highAngularXLimit().limit * Mathf::Deg2Rad,
           -j.lowAngularXLimit().limit * Mathf::Deg2Rad);
    const float ly = j.angularYLimit().limit * Mathf::Deg2Rad;
    const float lz = j.angularZLimit().limit * Mathf::Deg2Rad;
    Motion(c, 4, j.angularYMotion(), -ly, ly);
    Motion(c, 5, j.angularZMotion(), -lz, lz);

    const Vector3 target = j.targetPosition();
    const JointDrive linear[3] = {j.xDrive(), j.yDrive(), j.zDrive()};
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = linear[i];
        // A drive with only a damper still counts as on: it slows the motion without pulling
        // towards the target.
        Spring(c, i, d.positionSpring > 0 || d.positionDamper > 0, d.positionSpring,
               d.positionDamper, target[i]);
    }
    // The angles Bullet will read when the relative rotation equals the target.
    btVector3 angles(0, 0, 0);
    // No minus sign is needed, because the target goes through the same extraction as the measured
    // angles: 30 degrees about x comes out as -30 already.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j.targetRotation())), angles);
    const JointDrive angular[3] = {j.angularXDrive(), j.angularYZDrive(), j.angularYZDrive()};
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = angular[i];
        Spring(c, 3 + i, d.positionSpring > 0 || d.positionDamper > 0, d.positionSpring,
               d.positionDamper, angles[i]);
    }
}

}  // namespace

// Looks up the joint's bodies again and keeps, rebuilds or drops its constraint to match. The
// constraint is rebuilt only when one of the body proxies differs; otherwise it stays, and the
// flags set at the end make SyncJoints apply settings and frames to it.
void Backend::UpdateJoint(JointProxy& jp) {
    jp.dirty = false;
    Joint& j = *jp.joint;
    Rigidbody* ownRb = j.GetComponent<Rigidbody>();
    BodyProxy* own = ownRb && ownRb->backend_ == this && ownRb->proxy_ && ownRb->proxy_->body
                         ? ownRb->proxy_
                         : nullptr;
    // connectedSet_ separates a joint to the world from one whose connected body is lost. Both
    // have a null conRb, but the second must be disconnected, not pinned to the world.
    Rigidbody* conRb = j.connectedSet_ ? j.connected_.get() : nullptr;
    BodyProxy* con = nullptr;
    bool ok = own != nullptr;
    if (j.connectedSet_) {
        if (conRb && conRb->backend_ == this && conRb->proxy_ && conRb->proxy_->body)
            con = conRb->proxy_;
        else
            ok = false;  // the connected body is gone or not simulated
    }
    if (ok && con == own) ok = false;
    if (!ok) {
        Disconnect(jp);
        return;
    }
    const ObjectId conId = conRb ? conRb->id() : ObjectId{};
    // Disconnect keeps the captured frames, so a joint that reconnects the same two bodies returns
    // to its first rest pose even if they have moved apart meanwhile. An empty id stands for the
    // world.
    if (!jp.captured || !(jp.capturedOwn == ownRb->id()) || !(jp.capturedConnected == conId))
        CaptureJointFrames(jp, *ownRb, conRb);
    if (!jp.constraint || jp.own != own || jp.connected != con) {
        Disconnect(jp);
        // The identity frames are placeholders; ApplyJointFrames sets the real ones before the
        // constraint enters the world.
        const btTransform identity = btTransform::getIdentity();
        if (con)
            jp.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
                *con->body, *own->body, identity, identity, RO_XYZ);
        else
            jp.constraint =
                std::make_unique<btGeneric6DofSpring2Constraint>(*own->body, identity, RO_XYZ);
        jp.own = own;
        jp.connected = con;
        ApplyJointFrames(jp);
        ConfigureJoint(jp);
        // The second argument turns off collisions between the two linked bodies;
        // ObjectsMayInteract sees that through checkCollideWith.
        world_->addConstraint(jp.constraint.get(), !j.enableCollision_);
        jp.inWorld = true;
        Wake(*own);
        if (con) Wake(*con);
    }
    jp.framesDirty = true;
    jp.settingsDirty = true;
}

// The world holds a plain pointer to the constraint, and removal also unlinks it from its bodies,
// so this must run before reset and while both Bullet bodies exist.
void Backend::Disconnect(JointProxy& jp) {
    if (jp.constraint) {
        if (jp.inWorld) world_->removeConstraint(jp.constraint.get());
        jp.constraint.reset();
    }
    jp.inWorld = false;
    jp.own = nullptr;
    jp.connected = nullptr;
}

// Takes the current poses as the joint's rest pose. The connected frame gets the own frame's world
// orientation, so the joint's angles are zero at this moment.
void Backend::CaptureJointFrames(JointProxy& jp, Rigidbody& own, Rigidbody* connected) {
    Joint& j = *jp.joint;
    const Transform* ot = own.transform();
    const btTransform ownPose = PoseOf(ot);
    btMatrix3x3 basis;
    // Axes given in world space are turned into the own transform's frame by the inverse rotation,
    // which for a rotation matrix is its transpose.
    if (auto* cj = dynamic_cast<ConfigurableJoint*>(&j); cj && cj->configuredInWorldSpace())
        basis = ownPose.getBasis().transpose() * Basis(j.axis_, cj->secondaryAxis());
    else if (cj)
        basis = Basis(j.axis_, cj->secondaryAxis());
    else
        basis = Basis(j.axis_, Vector3::up());
    // Bullet poses carry no scale, so the anchor is scaled here: 0.5 on an object of scale 2 lies
    // 1 unit out.
    jp.ownFrame = btTransform(basis, ToBt(Vector3::Scale(j.anchor_, ot->lossyScale())));
    const btTransform world = ownPose * jp.ownFrame;
    if (connected) {
        const Transform* ct = connected->transform();
        const btTransform conPose = PoseOf(ct);
        jp.connectedScale = ct->lossyScale();
        // The computed anchor is written back to the joint in the connected object's unscaled
        // units; the frame below scales it again.
        if (j.autoConfigure_)
            j.connectedAnchor_ =
                InverseScale(FromBt(conPose.inverse() * world.getOrigin()), jp.connectedScale);
        jp.connectedFrame =
            btTransform(conPose.getBasis().transpose() * world.getBasis(),
                        ToBt(Vector3::Scale(j.connectedAnchor_, jp.connectedScale)));
    } else {
        jp.connectedScale = Vector3::one();
        // Without a connected body the anchor is a world position, with no scale applied.
        if (j.autoConfigure_) j.connectedAnchor_ = FromBt(world.getOrigin());
        jp.connectedFrame = btTransform(world.getBasis(), ToBt(j.connectedAnchor_));
    }
    jp.captured = true;
    jp.capturedOwn = own.id();
    jp.capturedConnected = connected ? connected->id() : ObjectId{};
}

// Captured frames are relative to the transforms, but Bullet measures from the body frame at the
// centre of mass. With that centre at x 0.5 and no rotation, an anchor at x 2 becomes 1.5. A
// shifted centre of mass therefore needs this call, not a new capture. Needs own and constraint
// set.
void Backend::ApplyJointFrames(JointProxy& jp) {
    const btTransform inOwn = jp.own->comFrame.inverse() * jp.ownFrame;
    const btTransform inConnected =
        jp.connected ? jp.connected->comFrame.inverse() * jp.connectedFrame : jp.connectedFrame;
    jp.constraint->setFrames(inConnected, inOwn);
    jp.framesDirty = false;
}

// Rewrites the limits of all six axes, so settings from an earlier call do not linger. A joint
// that is neither hinge nor configurable is locked on every axis.
void Backend::ConfigureJoint(JointProxy& jp) {
    btGeneric6DofSpring2Constraint& c = *jp.constraint;
    const Joint& j = *jp.joint;
    if (auto* h = dynamic_cast<const HingeJoint*>(&j)) {
        ConfigureHinge(c, *h);
    } else if (auto* cj = dynamic_cast<const ConfigurableJoint*>(&j)) {
        ConfigureConfigurable(c, *cj);
    } else {
        for (int i = 0; i < 6; ++i)
            Lock(c, i);  // fixed
    }
    // Bullet's default error reduction lets joints stretch visibly under load; the engine's
    // joints hold their anchors much more firmly.
    for (int i = 0; i < 6; ++i)
        c.setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, i);
    jp.settingsDirty = false;
}

void Backend::SyncJoints() {
    for (auto& jp : joints_) {
        // Without a constraint, own is null as well, so nothing below may run.
        if (!jp->constraint) continue;
        if (jp->settingsDirty || jp->framesDirty) {
            // New limits, drives or frames pull at the bodies: they wake.
            Wake(*jp->own);
            if (jp->connected) Wake(*jp->connected);
        }
        if (jp->settingsDirty) ConfigureJoint(*jp);
        if (jp->framesDirty) ApplyJointFrames(*jp);
        // Between two bodies that do not move on their own there is nothing to solve: the
        // constraint waits outside the solver (kept, so coming back allocates nothing).
        const bool active = jp->own->dynamic() || (jp->connected && jp->connected->dynamic());
        // Comparing with inWorld adds or removes the constraint once per change, not at every
        // call.
        if (active != jp->inWorld) {
            if (active)
                world_->addConstraint(jp->constraint.get(), !jp->joint->enableCollision_);
            else
                world_->removeConstraint(jp->constraint.get());
            jp->inWorld = active;
        }
    }
}

float Backend::JointAngle(const Joint& j, int axis) const {
    const JointProxy* jp = j.proxy_;
    if (!jp || !jp->constraint) return 0;
    // Recomputes the angles from the bodies' present poses, which also covers a constraint that is
    // waiting outside the solver. getAngle counts its axes from 0 to 2, unlike setLimit's 3 to 5.
    jp->constraint->calculateTransforms();
    return -jp->constraint->getAngle(axis) * Mathf::Rad2Deg;  // mirrored, see ConfigureHinge
}

}  // namespace engine::physics_detail
