/*
 * Ties a collider component's life to the physics backend, which holds the Bullet side of it in a
 * proxy. Enabling registers the collider and disabling unregisters it but parks the proxy for
 * reuse. Setting changes only notify the backend or mark the proxy, and the getters flush that
 * pending work before they read the proxy.
 */
#include "engine/physics/collider.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Passing false for keep stops the proxy from being parked for a collider that is going away.
    if (backend_) backend_->Unregister(*this, false);
    if (parked_) parked_->backend->DropParked(*this);
}

void Collider::Awake() {
    // Switched off from the start (half of a loop): made ready now for when it is switched on.
    if (!enabled())
        if (PhysicsWorld* pw = PhysicsWorld::Of(gameObject()->world()))
            pw->backend().Prepare(*this);
}

void Collider::OnEnable() {
    if (physics_detail::Backend* b = physics_detail::BackendFor(*this)) b->Register(*this);
}

void Collider::OnDisable() {
    if (backend_) backend_->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* pw = PhysicsWorld::Of(gameObject()->world())) pw->backend().Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (backend_) backend_->PlacementChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!backend_) return GetComponentInParent<Rigidbody>();
    // Owners are settled lazily, so without the flush a newly enabled collider could still report
    // no body.
    backend_->Flush();
    return proxy_ && proxy_->owner ? proxy_->owner->rb : nullptr;
}

Bounds Collider::bounds() const {
    if (!backend_) return {transform()->position(), Vector3::zero()};
    backend_->Flush();
    const physics_detail::ColliderProxy* cp = proxy_;
    if (!cp || !cp->shape) return {transform()->position(), Vector3::zero()};
    btTransform pose;
    if (cp->placement == physics_detail::Placement::StandAlone)
        pose = cp->object->getWorldTransform();
    else if (cp->placement == physics_detail::Placement::Child)
        pose = backend_->TransformPose(*cp->owner) * cp->local;
    else
        return {transform()->position(), Vector3::zero()};
    btVector3 lo, hi;
    cp->shape->getAabb(pose, lo, hi);
    // Corners (-1, 0, 0) and (3, 2, 2) give centre (1, 1, 1) and half size (2, 1, 1).
    return {physics_detail::FromBt((lo + hi) * 0.5f), physics_detail::FromBt((hi - lo) * 0.5f)};
}

void Collider::ShapeChanged() {
    if (backend_)
        backend_->ShapeChanged(*this);
    else if (parked_)
        parked_->shapeDirty = true;  // built again when switched on
}

void Collider::Refuse(const char* what) const {
    Log("Collider " + name() + ": refused " + what);
}

}  // namespace engine
