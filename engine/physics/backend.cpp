// Registration of components and the lazy structural updates (Flush): colliders find their body,
// shapes are built, compounds and joints are (re)made. Nothing here runs inside a Bullet step.
#include "engine/physics/backend.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// The engine's default material.
constexpr float kFriction = 0.6f;
// A dynamic body slower than these (m/s, rad/s) for Bullet's two seconds falls asleep: what a
// resting body's jitter stays under, and well under anything that still moves.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepTurnRate = 0.1f;
// Overlapping pairs (and their contact manifolds) a level has room for before it allocates.
constexpr int kPairRoom = 1024;

// Grows the pair list and its hash tables to `pairs` by adding and removing made-up pairs (the
// cache has no reserve of its own), so that a crowded moment (the ragdoll meeting the track,
// a breaking fence) finds the room made while the level loads. Before the filter is set: the
// made-up proxies have no objects.
void WarmPairCache(btOverlappingPairCache& cache, int pairs) {
    std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(pairs) + 1);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    for (std::size_t i = 1; i < proxies.size(); ++i)
        cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (std::size_t i = 1; i < proxies.size(); ++i)
        cache.removeOverlappingPair(&proxies[0], &proxies[i], nullptr);
}

// The dispatcher's list of contact manifolds grows like the pair list: room for `manifolds`,
// made by taking that many between two made-up objects and giving them back.
void WarmManifolds(btDispatcher& dispatcher, int manifolds) {
    btSphereShape shape(1);
    btCollisionObject a, b;
    a.setCollisionShape(&shape);
    b.setCollisionShape(&shape);
    std::vector<btPersistentManifold*> made(static_cast<std::size_t>(manifolds));
    for (btPersistentManifold*& m : made)
        m = dispatcher.getNewManifold(&a, &b);
    for (auto m = made.rbegin(); m != made.rend(); ++m)
        dispatcher.releaseManifold(*m);
}

// A collision object out of the world made new in its own storage (no allocation): nothing of
// its last placement stays.
void Renew(btCollisionObject& o) {
    o.~btCollisionObject();
    new (&o) btCollisionObject();
}

btTransform PoseOf(const Transform* t) {
    return Pose(t->position(), t->rotation());
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    const std::size_t slot = item->slot;
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Backend* CurrentBackend() {
    World* w = World::current();
    if (!w) return nullptr;
    PhysicsWorld* pw = PhysicsWorld::Of(*w);
    return pw ? &pw->backend() : nullptr;
}

Backend* BackendFor(const Component& c) {
    if (PhysicsWorld* pw = PhysicsWorld::Of(c.gameObject()->world())) return &pw->backend();
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log("Physics: " + c.name() + " is not simulated (its world has no PhysicsWorld)");
    }
    return nullptr;
}

Backend::Backend() : contacts_(*this) {
    InstallGlobalCallbacks();
    // Pools as deep as the pair cache warmed below: Bullet's default of 4096 each holds about
    // 4 MB, where the busiest ride through the game's levels meets about 300 pairs. A moment
    // beyond them takes its blocks from the allocator's stock.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPairRoom;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPairRoom;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = MakeDispatcher(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // New pairs are found by one tree-against-tree pass per step instead of one pass per moved
    // bounds: the rider's small, fast trigger boxes leave their bounds every step.
    broadphase_->m_deferedcollide = true;
    WarmPairCache(*broadphase_->getOverlappingPairCache(), kPairRoom);
    filter_ = MakeOverlapFilter();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<Solver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
    WarmManifolds(*dispatcher_, 1024);
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders only move when their transform does; we update those ourselves.
    world_->setForceUpdateAllAabbs(false);
    layerVersion_ = LayerTableVersion();
    // Colliders switched on during a ride (a crash's colliders, the ragdoll's limbs) take a
    // proxy made now; the ones switched off give theirs back.
    spareBodies_.reserve(kSpareBodies);
    for (std::size_t i = 0; i < kSpareBodies; ++i)
        spareBodies_.push_back(NewBodyProxy());
    spareColliders_.reserve(kSpareColliders);
    for (std::size_t i = 0; i < kSpareColliders; ++i)
        spareColliders_.push_back(NewColliderProxy());
    colliders_.reserve(kSpareColliders);
    parked_.reserve(kSpareColliders);
}

Backend::~Backend() {
    DetachAll();
    for (auto& jp : joints_)
        if (jp->constraint && jp->inWorld) world_->removeConstraint(jp->constraint.get());
    for (auto& cp : colliders_)
        if (cp->object && cp->object->getBroadphaseHandle())
            world_->removeCollisionObject(cp->object.get());
    for (auto& bp : bodies_)
        if (bp->inWorld) world_->removeRigidBody(bp->body.get());
    joints_.clear();
    bodies_.clear();  // before the colliders: compounds point at collider shapes
    colliders_.clear();
}

void Backend::DetachAll() {
    for (auto& bp : bodies_) {
        bp->rb->backend_ = nullptr;
        bp->rb->proxy_ = nullptr;
    }
    for (auto& cp : colliders_) {
        cp->collider->backend_ = nullptr;
        cp->collider->proxy_ = nullptr;
    }
    for (auto& cp : parked_)
        cp->collider->parked_ = nullptr;
    for (auto& jp : joints_) {
        jp->joint->backend_ = nullptr;
        jp->joint->proxy_ = nullptr;
    }
}

void Backend::Adopt(World& world) {
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->isBeingDestroyed()) continue;
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(b); rb && !rb->backend_) Register(*rb);
            if (auto* col = dynamic_cast<Collider*>(b); col && !col->backend_) Register(*col);
            if (auto* j = dynamic_cast<Joint*>(b); j && !j->backend_) Register(*j);
        }
    }
}

// ---- registration ----

std::unique_ptr<BodyProxy> Backend::NewBodyProxy() {
    auto bp = std::make_unique<BodyProxy>();
    // Made now, while the level loads, rather than when a plank breaks or a rider falls.
    bp->solids.reserve(4);
    bp->triggers.reserve(4);
    bp->empty = std::make_unique<btCompoundShape>(false, 0);
    bp->empty->setUserIndex(kBodyTag);
    bp->empty->setUserPointer(bp.get());
    return bp;
}

void Backend::Register(Rigidbody& rb) {
    if (rb.backend_) return;
    std::unique_ptr<BodyProxy> bp;
    if (!spareBodies_.empty()) {
        bp = std::move(spareBodies_.back());
        spareBodies_.pop_back();
    } else {
        bp = NewBodyProxy();
    }
    bp->rb = &rb;
    bp->slot = bodies_.size();
    order_.reserve(bodies_.size() + 1);
    rb.backend_ = this;
    rb.proxy_ = bp.get();
    bodies_.push_back(std::move(bp));
    // Colliders below it may belong to it now; joints may connect.
    for (auto& cp : colliders_)
        cp->ownerDirty = true;
    for (auto& jp : joints_)
        jp->dirty = true;
    dirty_ = true;
}

void Backend::Unregister(Rigidbody& rb) {
    BodyProxy* bp = rb.proxy_;
    if (!bp || rb.backend_ != this) return;
    if (bp->body) {
        // Kept so the body resumes with them when enabled again.
        rb.velocity_ = FromBt(bp->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(bp->body->getAngularVelocity());
    }
    for (auto& jp : joints_)
        if (jp->own == bp || jp->connected == bp) {
            Disconnect(*jp);
            jp->dirty = true;
        }
    for (ColliderProxy* cp : bp->solids) {
        cp->placement = Placement::None;
        cp->childIndex = -1;
        cp->owner = nullptr;
        cp->ownerDirty = true;
    }
    for (ColliderProxy* cp : bp->triggers) {
        if (cp->object->getBroadphaseHandle()) world_->removeCollisionObject(cp->object.get());
        Renew(*cp->object);
        cp->placement = Placement::None;
        cp->owner = nullptr;
        cp->ownerDirty = true;
    }
    RemoveBodyFromWorld(*bp);
    rb.backend_ = nullptr;
    rb.proxy_ = nullptr;
    std::unique_ptr<BodyProxy> own = std::move(bodies_[bp->slot]);
    SwapRemove(bodies_, bp);
    // Never built (switched off in the step it was switched on): as good as new.
    if (!own->body && !own->compound && spareBodies_.size() < kSpareBodies) {
        own->rb = nullptr;
        own->solids.clear();
        own->triggers.clear();
        spareBodies_.push_back(std::move(own));
    }
    dirty_ = true;
}

std::unique_ptr<ColliderProxy> Backend::NewColliderProxy() {
    auto cp = std::make_unique<ColliderProxy>();
    cp->object = std::make_unique<btCollisionObject>();  // for when it stands alone
    return cp;
}

void Backend::Register(Collider& c) {
    if (c.backend_) return;
    std::unique_ptr<ColliderProxy> cp;
    if (ColliderProxy* p = c.parked_; p && p->backend == this) {
        // Switched on again: its shape is still the one built for it, unless its scale moved.
        cp = Unpark(*p);
        const Vector3 scale = c.transform()->lossyScale();
        if (scale.x != cp->builtScale.x || scale.y != cp->builtScale.y ||
            scale.z != cp->builtScale.z)
            cp->shapeDirty = true;
    } else {
        if (p) p->backend->DropParked(c);
        if (!spareColliders_.empty()) {
            cp = std::move(spareColliders_.back());
            spareColliders_.pop_back();
        } else {
            cp = NewColliderProxy();
            ReserveForProxies(1);
        }
        cp->collider = &c;
        cp->backend = this;
    }
    cp->slot = colliders_.size();
    c.backend_ = this;
    c.proxy_ = cp.get();
    colliders_.push_back(std::move(cp));
    dirty_ = true;
}

void Backend::Recycle(std::unique_ptr<ColliderProxy> cp) {
    if (spareColliders_.size() >= kSpareColliders) return;  // enough kept: this one goes
    // Back to the state of a new proxy, keeping the stand-alone object's storage.
    std::unique_ptr<btCollisionObject> object = std::move(cp->object);
    *cp = ColliderProxy{};
    if (object) Renew(*object);
    cp->object = std::move(object);
    spareColliders_.push_back(std::move(cp));
}

void Backend::Park(std::unique_ptr<ColliderProxy> cp) {
    // Out of the world and owned by nobody; the shape (a track mesh's tree) and the object's
    // storage stay for when the collider is switched on again.
    cp->owner = nullptr;
    cp->ownerDirty = true;
    cp->stamp = 0;
    if (cp->object) Renew(*cp->object);
    cp->slot = parked_.size();
    cp->collider->parked_ = cp.get();
    parked_.push_back(std::move(cp));
}

std::unique_ptr<ColliderProxy> Backend::Unpark(ColliderProxy& cp) {
    cp.collider->parked_ = nullptr;
    std::unique_ptr<ColliderProxy> own = std::move(parked_[cp.slot]);
    SwapRemove(parked_, &cp);
    return own;
}

void Backend::Prepare(Collider& c) {
    if (c.backend_ || c.parked_) return;
    std::unique_ptr<ColliderProxy> cp = NewColliderProxy();
    ReserveForProxies(1);
    cp->collider = &c;
    cp->backend = this;
    Park(std::move(cp));
}

void Backend::ReserveForProxies(std::size_t more) {
    const std::size_t all = colliders_.size() + parked_.size() + spareColliders_.size() + more;
    if (colliders_.capacity() < all) colliders_.reserve(std::max(all, 2 * colliders_.capacity()));
    if (parked_.capacity() < all) parked_.reserve(colliders_.capacity());
}

void Backend::SceneBuilt() {
    // Switching these on during the ride then takes what is made here.
    ReserveForProxies(kSpareColliders - spareColliders_.size());
    while (spareColliders_.size() < kSpareColliders)
        spareColliders_.push_back(NewColliderProxy());
    while (spareBodies_.size() < kSpareBodies)
        spareBodies_.push_back(NewBodyProxy());
    bodies_.reserve(bodies_.size() + kSpareBodies);
    order_.reserve(bodies_.capacity());
    world_->Reserve(world_->getNumCollisionObjects() + static_cast<int>(kSpareColliders) +
                    static_cast<int>(kSpareBodies));
    // The track meshes switched off (one half of a loop): their tree is built now, not when
    // the rider reaches them. Other shapes cost nothing to make then.
    for (auto& cp : parked_) {
        const auto* mesh = dynamic_cast<const MeshCollider*>(cp->collider);
        if (!cp->shapeDirty || !mesh || !mesh->sharedMesh() || mesh->sharedMesh()->indices.empty())
            continue;
        const Vector3 scale = cp->collider->transform()->lossyScale();
        if (!scale.isFinite()) continue;
        if (BuildShape(*cp, scale)) cp->shapeDirty = false;
    }
}

void Backend::DropParked(Collider& c) {
    if (ColliderProxy* p = c.parked_; p && p->backend == this) Recycle(Unpark(*p));
}

void Backend::Unregister(Collider& c, bool keep) {
    ColliderProxy* cp = c.proxy_;
    if (!cp || c.backend_ != this) return;
    Detach(*cp);
    contacts_.Forget(c);  // no exit notification (see collider.h)
    c.backend_ = nullptr;
    c.proxy_ = nullptr;
    std::unique_ptr<ColliderProxy> own = std::move(colliders_[cp->slot]);
    SwapRemove(colliders_, cp);
    if (keep)
        Park(std::move(own));
    else
        Recycle(std::move(own));
    dirty_ = true;
}

void Backend::Forget(Collider& c) {
    DropParked(c);
    const std::uint64_t key = KeyOf(c);
    std::erase_if(ignored_, [&](const auto& p) { return p.first == key || p.second == key; });
}

void Backend::Register(Joint& j) {
    if (j.backend_) return;
    auto jp = std::make_unique<JointProxy>();
    jp->joint = &j;
    jp->slot = joints_.size();
    j.backend_ = this;
    j.proxy_ = jp.get();
    joints_.push_back(std::move(jp));
    dirty_ = true;
}

void Backend::Unregister(Joint& j) {
    JointProxy* jp = j.proxy_;
    if (!jp || j.backend_ != this) return;
    Disconnect(*jp);
    j.backend_ = nullptr;
    j.proxy_ = nullptr;
    SwapRemove(joints_, jp);
    dirty_ = true;  // a body it held may leave the world
}

void Backend::ShapeChanged(Collider& c) {
    if (ColliderProxy* cp = c.proxy_) {
        cp->shapeDirty = true;
        dirty_ = true;
    }
}

void Backend::PlacementChanged(Collider& c) {
    if (ColliderProxy* cp = c.proxy_) {
        cp->ownerDirty = true;
        dirty_ = true;
    }
}

void Backend::JointChanged(Joint& j, JointChange change) {
    JointProxy* jp = j.proxy_;
    if (!jp) return;
    switch (change) {
        case JointChange::Settings:
            jp->settingsDirty = true;
            break;
        case JointChange::ConnectedAnchor:
            if (jp->captured) {
                const Vector3 a = j.connectedAnchor_;
                const bool toBody = jp->capturedConnected.generation != 0;
                jp->connectedFrame.setOrigin(
                    ToBt(toBody ? Vector3::Scale(a, jp->connectedScale) : a));
                jp->framesDirty = true;
            }
            break;
        case JointChange::Frames:
            jp->captured = false;
            jp->dirty = true;
            dirty_ = true;
            break;
        case JointChange::Reconnect:
            Disconnect(*jp);
            jp->dirty = true;
            dirty_ = true;
            break;
    }
}

int Backend::jointCount() const {
    int n = 0;
    for (const auto& jp : joints_)
        n += jp->constraint ? 1 : 0;
    return n;
}

bool Backend::IsLive(const Collider* c) {
    return c && c->proxy_ && !c->isBeingDestroyed();
}

Rigidbody* Backend::OwnerOf(const Collider& c) {
    return c.proxy_ && c.proxy_->owner ? c.proxy_->owner->rb : nullptr;
}

// ---- flush ----

void Backend::FlushNow() {
    if (stepping_) return;
    dirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& cp = *colliders_[i];
        if (cp.ownerDirty || cp.shapeDirty) UpdateCollider(cp);
    }
    for (auto& bp : bodies_) {
        if (bp->shapeDirty)
            RebuildBody(*bp);
        else if (!bp->inWorld && bp->body)
            AddBodyToWorld(*bp);
    }
    for (auto& jp : joints_)
        if (jp->dirty) UpdateJoint(*jp);
    for (auto& bp : bodies_)
        SyncMembership(*bp);
}

bool Backend::Jointed(const BodyProxy& bp) const {
    // A joint between bodies that do not move on their own solves nothing (SyncJoints leaves it
    // out of the solver), so it holds no body in the world either.
    for (const auto& jp : joints_)
        if (jp->constraint && (jp->own == &bp || jp->connected == &bp) &&
            (jp->own->dynamic() || (jp->connected && jp->connected->dynamic())))
            return true;
    return false;
}

void Backend::SyncMembership(BodyProxy& bp) {
    const bool detect = bp.rb->detectCollisions_;
    if (bp.body) {
        const bool dormant = bp.kinematic && !detect && !Jointed(bp);
        if (dormant && !bp.dormant) {
            RemoveBodyFromWorld(bp);
            bp.dormant = true;
        } else if (!dormant && bp.dormant) {
            // Back where its transform went while it was away, at rest.
            bp.dormant = false;
            const Transform* t = bp.rb->transform();
            Teleport(bp, PoseOf(t));
            bp.body->setLinearVelocity(btVector3(0, 0, 0));
            bp.body->setAngularVelocity(btVector3(0, 0, 0));
            bp.lastWritten = PoseOf(t);
            bp.stamp = t->changeStamp();
            if (!bp.shapeDirty) AddBodyToWorld(bp);
        }
    }
    for (ColliderProxy* cp : bp.triggers) {
        btCollisionObject* o = cp->object.get();
        if (!o || (o->getBroadphaseHandle() != nullptr) == detect) continue;
        if (detect) {
            const btTransform pose = PoseOf(bp.rb->transform()) * cp->local;
            o->setWorldTransform(pose);
            o->setInterpolationWorldTransform(pose);
            world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
            o->forceActivationState(ISLAND_SLEEPING);
        } else {
            world_->removeCollisionObject(o);
            contacts_.Forget(*cp->collider);
        }
    }
}

void Backend::MembershipChanged(BodyProxy& bp) {
    if (!bp.rb->detectCollisions_) {
        // Gone quietly, as when its colliders are disabled.
        for (ColliderProxy* cp : bp.solids)
            contacts_.Forget(*cp->collider);
    }
    dirty_ = true;
}

BodyProxy* Backend::FindOwner(Collider& c) const {
    for (Transform* t = c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->backend_ == this && rb->proxy_ && !rb->isBeingDestroyed())
                return rb->proxy_;
    return nullptr;
}

void Backend::UpdateCollider(ColliderProxy& cp) {
    Collider& c = *cp.collider;
    BodyProxy* owner = cp.ownerDirty ? FindOwner(c) : cp.owner;
    const bool trigger = c.isTrigger_;
    const bool rebuild = cp.shapeDirty;
    cp.ownerDirty = cp.shapeDirty = false;
    // Unchanged, or a collider without a valid shape that nobody changed: nothing to do.
    if (!rebuild && owner == cp.owner && trigger == cp.trigger &&
        (cp.placement != Placement::None || !cp.shape))
        return;
    Detach(cp);
    cp.owner = owner;
    cp.trigger = trigger;
    Transform* t = c.transform();
    if ((rebuild || !cp.shape) && !BuildShape(cp, t->lossyScale())) {
        cp.shape.reset();
        return;
    }
    cp.stamp = t->changeStamp();
    if (owner) cp.local = PoseOf(owner->rb->transform()).inverse() * PoseOf(t) * cp.offset;
    cp.layer = c.gameObject()->layer();
    if (owner && !trigger) {
        cp.placement = Placement::Child;
        owner->solids.push_back(&cp);
        owner->shapeDirty = true;
        RemoveBodyFromWorld(*owner);
    } else {
        PlaceStandAlone(cp);
        if (owner) owner->triggers.push_back(&cp);
    }
}

void Backend::Detach(ColliderProxy& cp) {
    if (cp.placement == Placement::Child && cp.owner) {
        Erase(cp.owner->solids, &cp);
        cp.owner->shapeDirty = true;
        // Out of the world until rebuilt: its compound still lists this shape.
        RemoveBodyFromWorld(*cp.owner);
        dirty_ = true;
    } else if (cp.placement == Placement::StandAlone) {
        // The object is kept for the next time the collider stands alone (a ragdoll's limbs
        // switch between trigger and solid at every fall and respawn).
        if (cp.object->getBroadphaseHandle()) {
            WakeTouching(*cp.object);  // a body asleep on a plank that goes falls
            world_->removeCollisionObject(cp.object.get());
        }
        if (cp.owner) Erase(cp.owner->triggers, &cp);
    }
    cp.placement = Placement::None;
    cp.childIndex = -1;
}

void Backend::PlaceStandAlone(ColliderProxy& cp) {
    std::unique_ptr<btCollisionObject> obj = std::move(cp.object);
    if (!obj) obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(cp.shape.get());
    obj->setUserIndex(kColliderTag);
    obj->setUserPointer(&cp);
    int flags = cp.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |=
        cp.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setFriction(kFriction);
    obj->setRestitution(0);
    const btTransform pose = cp.owner ? PoseOf(cp.owner->rb->transform()) * cp.local
                                      : PoseOf(cp.collider->transform()) * cp.offset;
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    cp.layer = cp.collider->gameObject()->layer();
    // A trigger of a body that detects no collisions stays out until it does.
    if (!cp.owner || cp.owner->rb->detectCollisions_) {
        world_->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
        // Left out of Bullet's per-step bounds update: the step refreshes the bounds of those
        // that moved (a kinematic flag keeps contacts from waking them).
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    cp.object = std::move(obj);
    cp.placement = Placement::StandAlone;
}

void Backend::RemoveBodyFromWorld(BodyProxy& bp) {
    if (!bp.inWorld) return;
    WakeTouching(*bp.body);  // what rested on it falls
    world_->removeRigidBody(bp.body.get());
    bp.inWorld = false;
}

void Backend::AddBodyToWorld(BodyProxy& bp) {
    if (bp.inWorld || !bp.body || bp.dormant) return;
    RecordLayers(bp);
    world_->addRigidBody(bp.body.get());
    // A dynamic body sleeps once it has rested a while; a kinematic one follows its transform
    // and never does (asleep, Bullet would stop moving it).
    if (bp.kinematic) {
        bp.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bp.body->forceActivationState(ACTIVE_TAG);
        bp.body->setDeactivationTime(0);
    }
    bp.inWorld = true;
}

void Backend::RebuildBody(BodyProxy& bp) {
    bp.shapeDirty = false;
    Rigidbody& rb = *bp.rb;
    Transform* t = rb.transform();
    const bool created = !bp.body;
    RemoveBodyFromWorld(bp);

    const MassProperties mp = ComputeMass(bp.solids);
    const btTransform oldFrame = bp.comFrame;
    bp.autoCom = mp.com;
    bp.inertiaPerMass = mp.inertiaPerMass;
    bp.comFrame = btTransform(mp.axes, rb.comSet_ ? ToBt(rb.com_) : mp.com);
    const bool lone = bp.solids.size() == 1 && !rb.comSet_;
    if (lone) {
        // The shape's own frame is a principal frame through its centre.
        ColliderProxy* cp = bp.solids[0];
        cp->childIndex = 0;
        bp.comFrame = cp->local;
        bp.inertiaPerMass = cp->unitInertia;
        for (int i = 0; i < 3; ++i)
            bp.inertiaPerMass[i] = std::max(bp.inertiaPerMass[i], btScalar(1e-7));
    }
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = lone ? bp.solids[0]->shape.get() : nullptr;
    if (bp.solids.empty()) {
        shape = bp.empty.get();
    } else if (!lone) {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bp.solids.size()));
        compound->setUserIndex(kBodyTag);
        compound->setUserPointer(&bp);
        const btTransform toBody = bp.comFrame.inverse();
        for (std::size_t i = 0; i < bp.solids.size(); ++i) {
            ColliderProxy* cp = bp.solids[i];
            cp->childIndex = static_cast<int>(i);
            compound->addChildShape(toBody * cp->local, cp->shape.get());
        }
        shape = compound.get();
    }
    if (created) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape,
                                                      bp.inertiaPerMass * rb.mass_);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearSleepingThreshold = kSleepSpeed;
        info.m_angularSleepingThreshold = kSleepTurnRate;
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserIndex(kBodyTag);
        bp.body->setUserPointer(&bp);
    } else {
        bp.body->setCollisionShape(shape);
    }
    bp.compound.swap(compound);  // the old compound goes now that nothing points at it
    bp.builtScale = t->lossyScale();

    btRigidBody& b = *bp.body;
    const btTransform pose = PoseOf(t);
    const btVector3 oldCom = b.getWorldTransform().getOrigin();
    b.setWorldTransform(pose * bp.comFrame);
    b.setInterpolationWorldTransform(pose * bp.comFrame);
    bp.lastGood = pose;
    bp.lastWritten = pose;
    ApplyMotionType(bp);
    if (bp.kinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else if (created) {
        b.setLinearVelocity(ToBt(rb.velocity_));
        b.setAngularVelocity(ToBt(rb.angularVelocity_));
    } else if (!(oldFrame.getOrigin() == bp.comFrame.getOrigin())) {
        // The centre of mass moved inside the body: its velocity is that of the new point.
        b.setLinearVelocity(
            b.getLinearVelocity() +
            b.getAngularVelocity().cross(b.getWorldTransform().getOrigin() - oldCom));
    }
    ApplyConstraints(bp);
    AddBodyToWorld(bp);
    bp.stamp = t->changeStamp();
    JointFramesDirty(bp);
}

// ---- bodies ----

void Backend::ApplyMotionType(BodyProxy& bp) {
    btRigidBody& b = *bp.body;
    const Rigidbody& rb = *bp.rb;
    if (rb.isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));  // also flags it static; undone below
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        b.setMassProps(rb.mass_, bp.inertiaPerMass * rb.mass_);
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
    }
    b.updateInertiaTensor();
    bp.kinematic = rb.isKinematic_;
    ApplyGravity(bp);
}

void Backend::ChangeMotionType(BodyProxy& bp) {
    const bool wasIn = bp.inWorld;
    RemoveBodyFromWorld(bp);  // the world keeps dynamic and kinematic bodies in separate lists
    ApplyMotionType(bp);
    btRigidBody& b = *bp.body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.setInterpolationWorldTransform(b.getWorldTransform());
    if (wasIn) AddBodyToWorld(bp);
    dirty_ = true;  // a dormant body may have to come back, or an idle one leave
}

void Backend::ApplyMass(BodyProxy& bp) {
    if (bp.kinematic) return;
    bp.body->setMassProps(bp.rb->mass_, bp.inertiaPerMass * bp.rb->mass_);
    bp.body->updateInertiaTensor();
    Wake(bp);
}

void Backend::ApplyGravity(BodyProxy& bp) {
    btRigidBody& b = *bp.body;
    Wake(bp);
    if (!bp.kinematic && bp.rb->useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world_->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Backend::ApplyConstraints(BodyProxy& bp) {
    const RigidbodyConstraints c = bp.rb->constraints_;
    auto on = [&](RigidbodyConstraints f) { return HasFlag(c, f) ? btScalar(0) : btScalar(1); };
    const btVector3 linear(on(RigidbodyConstraints::FreezePositionX),
                           on(RigidbodyConstraints::FreezePositionY),
                           on(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(on(RigidbodyConstraints::FreezeRotationX),
                            on(RigidbodyConstraints::FreezeRotationY),
                            on(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& b = *bp.body;
    Wake(bp);
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    // A frozen axis stops at once, as the engine's locks do.
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
}

void Backend::ApplyCenterOfMass(BodyProxy& bp) {
    if (!bp.compound || (!bp.rb->comSet_ && bp.solids.size() == 1)) {
        // Between a lone shape and a compound: build the body again (before the next step).
        bp.shapeDirty = true;
        RemoveBodyFromWorld(bp);
        dirty_ = true;
        return;
    }
    const btTransform oldFrame = bp.comFrame;
    Wake(bp);
    bp.comFrame.setOrigin(bp.rb->comSet_ ? ToBt(bp.rb->com_) : bp.autoCom);
    const btTransform delta = oldFrame.inverse() * bp.comFrame;
    const btTransform toBody = bp.comFrame.inverse();
    const int n = static_cast<int>(bp.solids.size());
    for (int i = 0; i < n; ++i)
        bp.compound->updateChildTransform(i, toBody * bp.solids[static_cast<std::size_t>(i)]->local,
                                          i + 1 == n);
    btRigidBody& b = *bp.body;
    const btVector3 oldCom = b.getWorldTransform().getOrigin();
    b.setWorldTransform(b.getWorldTransform() * delta);
    b.setInterpolationWorldTransform(b.getInterpolationWorldTransform() * delta);
    if (!bp.kinematic)
        b.setLinearVelocity(
            b.getLinearVelocity() +
            b.getAngularVelocity().cross(b.getWorldTransform().getOrigin() - oldCom));
    JointFramesDirty(bp);
}

void Backend::Teleport(BodyProxy& bp, const btTransform& pose) {
    btRigidBody& b = *bp.body;
    Wake(bp);
    b.setWorldTransform(pose * bp.comFrame);
    b.setInterpolationWorldTransform(pose * bp.comFrame);
    bp.lastGood = pose;
}

void Backend::Wake(BodyProxy& bp) {
    if (bp.body && !bp.kinematic) bp.body->activate(true);
}

bool Backend::Sleeping(const BodyProxy& bp) {
    return bp.body && !bp.kinematic && bp.body->getActivationState() == ISLAND_SLEEPING;
}

void Backend::Sleep(BodyProxy& bp) {
    if (!bp.body || bp.kinematic || !bp.inWorld) return;
    btRigidBody& b = *bp.body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.forceActivationState(ISLAND_SLEEPING);
}

void Backend::WakeTouching(const btCollisionObject& o) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other =
            m->getBody0() == &o ? m->getBody1() : (m->getBody1() == &o ? m->getBody0() : nullptr);
        if (other && other->getActivationState() == ISLAND_SLEEPING &&
            !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

btTransform Backend::TransformPose(const BodyProxy& bp) const {
    return bp.body->getWorldTransform() * bp.comFrame.inverse();
}

void Backend::JointFramesDirty(const BodyProxy& bp) {
    for (auto& jp : joints_)
        if (jp->own == &bp || jp->connected == &bp) jp->framesDirty = true;
}

Vector3 Backend::gravity() const {
    return FromBt(world_->getGravity());
}

void Backend::SetGravity(Vector3 g) {
    world_->setGravity(ToBt(g));
    for (auto& bp : bodies_)
        if (bp->body) ApplyGravity(*bp);
}

// ---- filtering ----

void Backend::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    const std::uint64_t ka = KeyOf(a);
    const std::uint64_t kb = KeyOf(b);
    const std::pair<std::uint64_t, std::uint64_t> entry{std::min(ka, kb), std::max(ka, kb)};
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), entry);
    const bool present = it != ignored_.end() && *it == entry;
    if (ignore && !present) ignored_.insert(it, entry);
    if (!ignore && present) ignored_.erase(it);
    if (ColliderProxy* pa = a.proxy_) RefreshPairs(*pa);
    if (ColliderProxy* pb = b.proxy_) RefreshPairs(*pb);
}

bool Backend::IsIgnored(std::uint64_t a, std::uint64_t b) const {
    if (ignored_.empty()) return false;
    const std::pair<std::uint64_t, std::uint64_t> entry{std::min(a, b), std::max(a, b)};
    return std::binary_search(ignored_.begin(), ignored_.end(), entry);
}

void Backend::RefreshPairs(ColliderProxy& cp) {
    btCollisionObject* o = nullptr;
    if (cp.placement == Placement::StandAlone) o = cp.object.get();
    if (cp.placement == Placement::Child && cp.owner && cp.owner->inWorld) o = cp.owner->body.get();
    if (o && o->getBroadphaseHandle()) {
        WakeTouching(*o);  // a filter change may leave nothing under a sleeping body
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                    dispatcher_.get());
    }
}

namespace {

// Offers every overlap of broadphase entries to the pair cache, whose filter decides.
struct PairFinder final : btDbvt::ICollide {
    explicit PairFinder(btOverlappingPairCache& c) : cache(c) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa > pb) std::swap(pa, pb);
        cache.addOverlappingPair(pa, pb);
    }
    btOverlappingPairCache& cache;
};

}  // namespace

void Backend::RecordLayers(BodyProxy& bp) {
    std::uint32_t bits = 0;
    for (const ColliderProxy* cp : bp.solids) {
        const std::uint32_t bit = LayerBit(cp->layer);
        if (!bit) {
            bits = 0;
            break;
        }
        bits |= bit;
    }
    bp.layers = bits;
}

void Backend::LayerChanged(ColliderProxy& cp, int layer) {
    cp.layer = layer;
    if (cp.placement == Placement::StandAlone) {
        RefilterPairs(*cp.object);
    } else if (cp.placement == Placement::Child && cp.owner && cp.owner->inWorld) {
        RecordLayers(*cp.owner);
        RefilterPairs(*cp.owner->body);
    }
}

void Backend::RefilterPairs(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    WakeTouching(o);
    btOverlappingPairCache& cache = *broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    // Backwards: a removal moves the last pair into the freed place.
    for (int i = pairs.size() - 1; i >= 0; --i) {
        btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
        btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
        if ((p0 == proxy || p1 == proxy) && !filter_->needBroadphaseCollision(p0, p1))
            cache.removeOverlappingPair(p0, p1, dispatcher_.get());
    }
    // The broadphase would not look for these again until the entry leaves its bounds.
    PairFinder finder(cache);
    const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
    for (btDbvt& tree : broadphase_->m_sets)
        tree.collideTTpersistentStack(tree.m_root, leaf, finder);
}

void Backend::RefilterAllPairs() {
    layerVersion_ = LayerTableVersion();
    for (auto& bp : bodies_)
        Wake(*bp);
    btOverlappingPairCache& cache = *broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
        btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
        btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
        if (!filter_->needBroadphaseCollision(p0, p1))
            cache.removeOverlappingPair(p0, p1, dispatcher_.get());
    }
    PairFinder finder(cache);
    btDbvt* sets = broadphase_->m_sets;
    sets[0].collideTTpersistentStack(sets[0].m_root, sets[0].m_root, finder);
    sets[0].collideTTpersistentStack(sets[0].m_root, sets[1].m_root, finder);
    sets[1].collideTTpersistentStack(sets[1].m_root, sets[1].m_root, finder);
}

void Backend::RefreshPairs() {
    for (auto& bp : bodies_)
        Wake(*bp);
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
}

}  // namespace engine::physics_detail
