/*
 * Holds a body's settings on the engine side and forwards changes to the Bullet body behind proxy_
 * when there is one. Setters store the value in a field first, then have the backend apply it if a
 * body exists. Calls that need the live body go through Built(), which flushes the backend first;
 * without a body, reads fall back on stored fields or the transform, while forces are dropped.
 * backend_ and proxy_ are only read here: OnEnable registers with the backend, and OnDisable and
 * the destructor unregister.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
// Exactly zero (a zero push leaves a sleeping body asleep).
bool NonZero(Vector3 v) {
    // No tolerance: 1e-20 counts as a push, while -0.0 compares equal to zero and does not.
    return v.x != 0 || v.y != 0 || v.z != 0;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (backend_) backend_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    // With no backend to join, the body stays unregistered and calls fall back on its fields and
    // transform.
    if (physics_detail::Backend* b = physics_detail::BackendFor(*this)) b->Register(*this);
}

void Rigidbody::OnDisable() {
    if (backend_) backend_->Unregister(*this);
}

// proxy_ is read only after Flush, since bodies are built on demand and an earlier read could miss
// the new one. Const getters come through here too, so even a read can trigger that work.
BodyProxy* Rigidbody::Built() const {
    if (!backend_) return nullptr;
    backend_->Flush();
    return proxy_ && proxy_->body ? proxy_ : nullptr;
}

// The result is the opposite of the argument: true means the value was refused and the caller must
// return before changing anything.
bool Rigidbody::Refuse(bool finite, const char* what) const {
    if (finite) return false;
    Log("Rigidbody " + name() + ": refused a non-finite " + what);
    return true;
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
    // NaN is not <= 0, so the finite test has to stand beside it. Zero is refused because Bullet
    // takes a massless body as static.
    if (!Finite(mass) || mass <= 0) {
        Log("Rigidbody " + name() + ": refused mass " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    // Tests proxy_ directly instead of calling Built(), so a setter does not force a flush; until
    // a body exists the field alone holds the value.
    if (proxy_ && proxy_->body) backend_->ApplyMass(*proxy_);
}

void Rigidbody::SetDrag(float drag) {
    // Zero is allowed. A negative drag could bring the divisor 1 + drag * step to zero: -50 with a
    // step of 0.02 s gives 1 - 1.
    if (!Finite(drag) || drag < 0) {
        Log("Rigidbody " + name() + ": refused drag " + std::to_string(drag));
        return;
    }
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Finite(drag) || drag < 0) {
        Log("Rigidbody " + name() + ": refused angular drag " + std::to_string(drag));
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (proxy_ && proxy_->body) backend_->ApplyGravity(*proxy_);
}

void Rigidbody::SetIsKinematic(bool on) {
    // Needed for more than speed: without it, setting the same value again would clear the stored
    // velocities below.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    velocity_ = angularVelocity_ = Vector3::zero();
    if (proxy_ && proxy_->body) backend_->ChangeMotionType(*proxy_);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    // Asks for a proxy but not for a body, unlike the other setters, as membership can change
    // while no body is built.
    if (proxy_) backend_->MembershipChanged(*proxy_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (proxy_ && proxy_->body) backend_->ApplyConstraints(*proxy_);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!Finite(radiansPerSecond) || radiansPerSecond < 0) {
        Log("Rigidbody " + name() + ": refused max angular velocity " +
            std::to_string(radiansPerSecond));
        return;
    }
    // Only stored here; SetAngularVelocity reads it the next time a spin is set.
    maxAngularVelocity_ = radiansPerSecond;
}

Vector3 Rigidbody::centerOfMass() const {
    if (comSet_) return com_;
    const BodyProxy* bp = Built();
    return bp ? FromBt(bp->autoCom) : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (Refuse(local.isFinite(), "centre of mass")) return;
    com_ = local;
    comSet_ = true;
    if (proxy_ && proxy_->body) backend_->ApplyCenterOfMass(*proxy_);
}

void Rigidbody::ResetCenterOfMass() {
    // com_ keeps its old value, but it is not read while comSet_ is false.
    comSet_ = false;
    if (proxy_ && proxy_->body) backend_->ApplyCenterOfMass(*proxy_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet puts a body's origin at its centre of mass, so no offset is added. The fallback below
    // applies position and rotation but no scale, as the local centre excludes it.
    if (const BodyProxy* bp = Built()) return FromBt(bp->body->getWorldTransform().getOrigin());
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    const BodyProxy* bp = Built();
    // The proxy holds inertia per kilogram, so the current mass scales it. Without a body each
    // axis counts 1 per kilogram: mass 3 gives (3, 3, 3).
    return bp ? FromBt(bp->inertiaPerMass * mass_) : Vector3::one() * mass_;
}

// ---- velocities ----

Vector3 Rigidbody::velocity() const {
    const BodyProxy* bp = Built();
    return bp ? FromBt(bp->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refuse(v.isFinite(), "velocity")) return;
    BodyProxy* bp = Built();
    if (!bp) {
        velocity_ = v;
        return;
    }
    // A kinematic body ignores the call: the value is neither applied nor stored.
    if (bp->kinematic) return;
    if (NonZero(v)) backend_->Wake(*bp);
    // setLinearVelocity does not apply the linear factor itself, so locked axes are masked here:
    // (3, 5, 0) with factor (1, 0, 1) becomes (3, 0, 0).
    bp->body->setLinearVelocity(ToBt(v) * bp->body->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    const BodyProxy* bp = Built();
    return bp ? FromBt(bp->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (Refuse(w.isFinite(), "angular velocity")) return;
    // Shortens the vector and keeps its axis: (0, 10, 0) with a limit of 7 becomes (0, 7, 0). Done
    // before the branch, so the stored value obeys the limit too.
    if (w.magnitude() > maxAngularVelocity_) w = w.normalized() * maxAngularVelocity_;
    BodyProxy* bp = Built();
    if (!bp) {
        angularVelocity_ = w;
        return;
    }
    if (bp->kinematic) return;
    if (NonZero(w)) backend_->Wake(*bp);
    bp->body->setAngularVelocity(ToBt(w) * bp->body->getAngularFactor());
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    const BodyProxy* bp = Built();
    if (!bp) return velocity_;
    const btRigidBody& b = *bp->body;
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x offset:
    // spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

// ---- pose ----

Vector3 Rigidbody::position() const {
    const BodyProxy* bp = Built();
    // The body's own origin is the centre of mass, so the transform's pose comes from
    // TransformPose. For a dormant body the transform is the one to read.
    return bp && !bp->dormant ? FromBt(backend_->TransformPose(*bp).getOrigin())
                              : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    const BodyProxy* bp = Built();
    return bp && !bp->dormant ? FromBt(backend_->TransformPose(*bp).getRotation())
                              : transform()->rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (Refuse(p.isFinite(), "position")) return;
    transform()->SetPosition(p);
    if (BodyProxy* bp = Built()) {
        backend_->Teleport(*bp, physics_detail::Pose(p, transform()->rotation()));
        // Taken after the transform was written, so the proxy's stamp matches the pose just
        // teleported to.
        bp->stamp = transform()->changeStamp();
    }
}

void Rigidbody::SetRotation(Quaternion q) {
    if (Refuse(q.isFinite(), "rotation")) return;
    transform()->SetRotation(q);
    if (BodyProxy* bp = Built()) {
        backend_->Teleport(*bp,
                           physics_detail::Pose(transform()->position(), transform()->rotation()));
        bp->stamp = transform()->changeStamp();
    }
}

void Rigidbody::MovePosition(Vector3 p) {
    if (Refuse(p.isFinite(), "position")) return;
    BodyProxy* bp = Built();
    // No step would carry a missing or dormant body to the target, so the transform moves at once.
    if (!bp || bp->dormant) {
        transform()->SetPosition(p);
        return;
    }
    // Only records the target for the next step; a second call before that step replaces the
    // first.
    bp->movePosition = true;
    bp->moveTargetPosition = ToBt(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (Refuse(q.isFinite(), "rotation")) return;
    BodyProxy* bp = Built();
    if (!bp || bp->dormant) {
        transform()->SetRotation(q);
        return;
    }
    bp->moveRotation = true;
    bp->moveTargetRotation = ToBt(q.normalized());
}

// ---- forces ----

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refuse(force.isFinite(), "force")) return;
    BodyProxy* bp = Built();
    // A force on a body that is not simulated is lost, not kept for later as a velocity is.
    if (!bp || bp->kinematic) return;
    btRigidBody& b = *bp->body;
    const btVector3 f = ToBt(force);
    if (NonZero(force)) backend_->Wake(*bp);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: 10 on a 2 kg body is applied as 20 N
            // and gives 10 m/s^2, where Force would give 5.
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    if (Refuse(force.isFinite(), "force")) return;
    // Turns the force from body axes to world axes; AddForce then handles modes, waking and
    // kinematic bodies.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (Refuse(force.isFinite(), "force") || Refuse(worldPoint.isFinite(), "position")) return;
    BodyProxy* bp = Built();
    if (!bp || bp->kinematic) return;
    btRigidBody& b = *bp->body;
    const btVector3 f = ToBt(force);
    // Measured from the centre of mass, so a force applied exactly there has a zero arm and causes
    // no spin.
    const btVector3 arm = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
    if (NonZero(force)) backend_->Wake(*bp);
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The linear change is exactly f whatever the mass; the spin gained still depends on
            // the inertia tensor.
            b.applyImpulse(f * mass_, arm);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refuse(torque.isFinite(), "torque")) return;
    BodyProxy* bp = Built();
    if (!bp || bp->kinematic) return;
    btRigidBody& b = *bp->body;
    const btVector3 t = ToBt(torque);
    if (NonZero(torque)) backend_->Wake(*bp);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // An angular acceleration whatever the inertia: torque = I * a in world axes.
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // Read from the right: the transpose takes t into the body's principal axes, where
            // inertia is one number per axis, and r turns the product back.
            b.applyTorque(r * (b.getLocalInertia() * (r.transpose() * t)));
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
}

// ---- sleeping ----

bool Rigidbody::IsSleeping() const {
    const BodyProxy* bp = Built();
    // A body that is not simulated reports false, not asleep.
    return bp && physics_detail::Backend::Sleeping(*bp);
}

void Rigidbody::Sleep() {
    if (BodyProxy* bp = Built()) backend_->Sleep(*bp);
}

void Rigidbody::WakeUp() {
    if (BodyProxy* bp = Built()) backend_->Wake(*bp);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    if (Refuse(torque.isFinite(), "torque")) return;
    AddTorque(rotation() * torque, mode);
}

}  // namespace engine
