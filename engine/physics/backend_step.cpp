// One fixed step: moved transforms into Bullet, one Bullet step of exactly dt, dynamic poses back
// into the transforms, then the notifications. No allocation here once the world is warm.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

btTransform PoseOf(const Transform* t) {
    return Pose(t->position(), t->rotation());
}

bool Near(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-12) &&
           std::fabs(a.getRotation().dot(b.getRotation())) > btScalar(1 - 1e-7);
}

bool Same(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        ++d;
    return d;
}

bool HasFrozenRotation(const btRigidBody& b) {
    return !(b.getAngularFactor() == btVector3(1, 1, 1));
}

}  // namespace

void Backend::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Flush();
    SyncBodies(dt);
    SyncStaticColliders();
    Flush();  // shapes whose scale changed
    if (layerVersion_ != LayerTableVersion()) RefilterAllPairs();
    SyncAttachedTriggers();
    SyncJoints();
    RecordRotations();
    stepping_ = true;
    world_->stepSimulation(dt, 0);  // one step of exactly dt, no interpolation
    stepping_ = false;
    AfterStep();
    WriteBack();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

void Backend::SyncBodies(float dt) {
    for (auto& owned : bodies_) {
        BodyProxy& bp = *owned;
        if (!bp.body || bp.dormant) continue;  // a dormant body is placed when it rejoins
        Rigidbody& rb = *bp.rb;
        Transform* t = rb.transform();
        btRigidBody& b = *bp.body;
        const std::uint64_t stamp = t->changeStamp();
        if (stamp != bp.stamp) {
            bp.stamp = stamp;
            if (!(t->lossyScale() == bp.builtScale)) {
                for (ColliderProxy* cp : bp.solids)
                    cp->shapeDirty = true;
                for (ColliderProxy* cp : bp.triggers)
                    cp->shapeDirty = true;
                bp.shapeDirty = true;
                dirty_ = true;
            }
            // A dynamic body is placed where its transform went; a kinematic one travels there
            // during the step, so Bullet gives it the velocity that carries what rests on it.
            const btTransform target = PoseOf(t) * bp.comFrame;
            Wake(bp);
            b.setWorldTransform(target);
            if (!bp.kinematic) b.setInterpolationWorldTransform(target);
        }
        if (bp.movePosition || bp.moveRotation) {
            Wake(bp);
            btTransform pose = TransformPose(bp);
            if (bp.movePosition) pose.setOrigin(bp.moveTargetPosition);
            if (bp.moveRotation) pose.setRotation(bp.moveTargetRotation);
            b.setWorldTransform(pose * bp.comFrame);
            if (!bp.kinematic) b.setInterpolationWorldTransform(pose * bp.comFrame);
        }
        SyncBodyColliders(bp);
        if (!bp.kinematic) {
            // The engine's drag: v / (1 + drag * dt) each step.
            b.setLinearVelocity(b.getLinearVelocity() / (1.0f + rb.drag_ * dt));
            b.setAngularVelocity(b.getAngularVelocity() / (1.0f + rb.angularDrag_ * dt));
            bp.preStepVelocity = b.getLinearVelocity();
        }
    }
}

void Backend::SyncBodyColliders(BodyProxy& bp) {
    const Transform* bt = bp.rb->transform();
    bool inverseReady = false;
    btTransform inverse;
    auto check = [&](ColliderProxy& cp, bool child) {
        const Transform* ct = cp.collider->transform();
        if (ct == bt) return;
        const std::uint64_t stamp = ct->changeStamp();
        if (stamp == cp.stamp) return;
        cp.stamp = stamp;
        if (!(ct->lossyScale() == cp.builtScale)) {
            cp.shapeDirty = true;
            dirty_ = true;
            return;
        }
        if (!inverseReady) {
            inverse = PoseOf(bt).inverse();
            inverseReady = true;
        }
        const btTransform local = inverse * PoseOf(ct) * cp.offset;
        if (Near(local, cp.local)) return;
        cp.local = local;
        if (!child) return;
        if (bp.compound) {
            bp.compound->updateChildTransform(cp.childIndex, bp.comFrame.inverse() * local);
        } else {  // a lone shape defines the body frame: build again
            bp.shapeDirty = true;
            dirty_ = true;
        }
    };
    for (ColliderProxy* cp : bp.solids)
        check(*cp, true);
    if (bp.rb->detectCollisions_)
        for (ColliderProxy* cp : bp.triggers)
            check(*cp, false);
}

void Backend::SyncStaticColliders() {
    for (auto& owned : colliders_) {
        ColliderProxy& cp = *owned;
        // Every placed collider is walked here anyway: the cheapest place to see a new layer.
        if (const int layer = cp.collider->gameObject()->layer();
            layer != cp.layer && cp.placement != Placement::None)
            LayerChanged(cp, layer);
        if (cp.placement != Placement::StandAlone || cp.owner) continue;
        const Transform* t = cp.collider->transform();
        const std::uint64_t stamp = t->changeStamp();
        if (stamp == cp.stamp) continue;
        cp.stamp = stamp;
        if (!(t->lossyScale() == cp.builtScale)) {
            cp.shapeDirty = true;
            dirty_ = true;
            continue;
        }
        const btTransform pose = PoseOf(t) * cp.offset;
        if (!Same(pose, cp.object->getWorldTransform()))
            WakeTouching(*cp.object);  // what sleeps on it follows the new ground
        cp.object->setWorldTransform(pose);
        cp.object->setInterpolationWorldTransform(pose);
        world_->updateSingleAabb(cp.object.get());
    }
}

void Backend::SyncAttachedTriggers() {
    for (auto& owned : bodies_) {
        BodyProxy& bp = *owned;
        if (!bp.body || bp.triggers.empty() || !bp.rb->detectCollisions_) continue;
        // Where the body is as the step's collision detection sees it.
        const btTransform pose = TransformPose(bp);
        for (ColliderProxy* cp : bp.triggers) {
            // Bounds only for those that moved: the broadphase leaves a still entry's pairs be.
            const btTransform placed = pose * cp->local;
            if (Same(placed, cp->object->getWorldTransform())) continue;
            cp->object->setWorldTransform(placed);
            world_->updateSingleAabb(cp->object.get());
        }
    }
}

void Backend::RecordRotations() {
    for (auto& owned : bodies_) {
        BodyProxy& bp = *owned;
        if (bp.dynamic() && !bp.dormant && HasFrozenRotation(*bp.body))
            bp.preStepRotation = bp.body->getWorldTransform().getRotation();
    }
}

// Bullet's angular factor masks torques and contact impulses, but not the turn a torque about
// the free axis gets through a world inertia that is tilted even slightly, nor the gyroscopic
// term: a body held to a plane would drift out of it, slowly, and faster under a steady torque
// (a bike pushing against a wall for a minute rolls onto its side). Whatever part of the step's
// turn lies about a frozen axis is taken back, and that part of the spin stopped.
void Backend::HoldFrozenRotation(BodyProxy& bp) {
    btRigidBody& b = *bp.body;
    const btVector3 factor = b.getAngularFactor();
    b.setAngularVelocity(b.getAngularVelocity() * factor);
    btTransform t = b.getWorldTransform();
    const btQuaternion now = t.getRotation();
    btQuaternion turn = now * bp.preStepRotation.inverse();
    if (turn.w() < 0) turn = -turn;  // the short way round
    const btVector3 xyz(turn.x(), turn.y(), turn.z());
    const btScalar s = xyz.length();
    btQuaternion kept = btQuaternion::getIdentity();
    if (s > 0) {
        // The turn as a rotation vector, with its frozen components removed.
        const btVector3 v = xyz * (2 * btAtan2(s, turn.w()) / s) * factor;
        const btScalar angle = v.length();
        if (angle > 0) kept = btQuaternion(v / angle, angle);
    }
    btQuaternion held = kept * bp.preStepRotation;
    held.normalize();
    t.setRotation(held);
    b.setCenterOfMassTransform(t);
}

void Backend::AfterStep() {
    for (auto& owned : bodies_) {
        BodyProxy& bp = *owned;
        if (!bp.body || bp.dormant) continue;
        btRigidBody& b = *bp.body;
        if (bp.kinematic) {
            bp.preStepVelocity = b.getLinearVelocity();  // what the step derived from its motion
            continue;
        }
        if (!Finite(b.getWorldTransform()) || !Finite(b.getLinearVelocity()) ||
            !Finite(b.getAngularVelocity())) {
            Log("Rigidbody " + bp.rb->name() +
                ": the simulation became non-finite; the body was put back and stopped");
            Teleport(bp, bp.lastGood);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.clearForces();
            if (b.getBroadphaseHandle())
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(),
                                                                            dispatcher_.get());
        }
        if (HasFrozenRotation(b)) HoldFrozenRotation(bp);
        // Bullet stops simulating bodies whose bounds grow absurd; ours keep going.
        if (b.getActivationState() == DISABLE_SIMULATION) b.forceActivationState(ACTIVE_TAG);
        const btScalar maxW = bp.rb->maxAngularVelocity_;
        const btVector3 w = b.getAngularVelocity();
        if (w.length2() > maxW * maxW) b.setAngularVelocity(w * (maxW / w.length()));
        bp.lastGood = TransformPose(bp);
    }
}

void Backend::WriteBack() {
    order_.clear();
    for (auto& owned : bodies_) {
        BodyProxy& bp = *owned;
        if (!bp.body || !(bp.dynamic() || bp.movePosition || bp.moveRotation)) continue;
        bp.depth = Depth(bp.rb->transform());
        order_.push_back(&bp);
    }
    // Parents first: a child's world pose is converted with its parent's new pose.
    std::sort(order_.begin(), order_.end(),
              [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
    for (BodyProxy* bp : order_) {
        Transform* t = bp->rb->transform();
        const btTransform pose = TransformPose(*bp);
        bp->movePosition = bp->moveRotation = false;
        if (Same(pose, bp->lastWritten) && t->changeStamp() == bp->stamp) continue;
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        bp->lastWritten = pose;
        bp->stamp = t->changeStamp();
        RecordStamps(*bp);
    }
}

void Backend::RecordStamps(BodyProxy& bp) {
    for (ColliderProxy* cp : bp.solids)
        cp->stamp = cp->collider->transform()->changeStamp();
    for (ColliderProxy* cp : bp.triggers)
        cp->stamp = cp->collider->transform()->changeStamp();
}

}  // namespace engine::physics_detail
