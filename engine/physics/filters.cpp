// Who touches whom. The rules, applied at every level Bullet offers (broadphase pairs, object
// pairs each step, compound children) and again when contacts are read. The broadphase sees
// layers as the backend last recorded them and is refiltered when they or the layer table change;
// the other levels read them live:
//   - colliders of one body never interact, nor do two static colliders;
//   - two solid colliders interact only when at least one belongs to a dynamic body;
//   - a trigger interacts with anything that is not static like itself;
//   - ignored layer pairs and ignored collider pairs never interact.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <array>
#include <bit>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_allocator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// Bit b of row a set: layers a and b collide. Global like the engine's layer matrix.
std::array<std::uint32_t, 32> g_layerMatrix = [] {
    std::array<std::uint32_t, 32> m;
    m.fill(0xffffffffu);
    return m;
}();
std::uint64_t g_layerVersion = 0;

int LayerOf(const ColliderProxy& c) {
    return c.collider->gameObject()->layer();
}

// Objects are tagged with what their user pointer is.
BodyProxy* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}
ColliderProxy* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<ColliderProxy*>(o->getUserPointer())
                                             : nullptr;
}

class FilteringDispatcher final : public btCollisionDispatcher {
  public:
    explicit FilteringDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&NearCallback);
        manifolds_.reserve(4);
    }
    // The near callback has decided already; the base class would only add a warning print for
    // kinematic triggers touching static colliders.
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override {
        return true;
    }

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!ObjectsMayInteract(o0, o1)) {
            // Drop cached contacts too, or the solver would keep pushing on stale points.
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        if (pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
            TriggerClearOfMesh(o0, o1, *pair.m_algorithm,
                               static_cast<FilteringDispatcher&>(dispatcher).manifolds_))
            return;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
    btManifoldArray manifolds_;  // room for one pair's manifolds
};

class OverlapFilter final : public btOverlapFilterCallback {
  public:
    // Only the rules that cannot change while both objects exist: the rest is decided each step.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // A body without solids meets nothing; it leaves the world and comes back (with a new
        // broadphase entry) whenever its solids change.
        if (HasNoSolids(o0) || HasNoSolids(o1)) return false;
        BodyProxy* b0 = BodyOf(o0);
        BodyProxy* b1 = BodyOf(o1);
        ColliderProxy* c0 = ColliderOf(o0);
        ColliderProxy* c1 = ColliderOf(o1);
        bool owners = false;
        if (b0 && b1) owners = b0 != b1;
        if (b0 && c1) owners = c1->owner != b0;
        if (b1 && c0) owners = c0->owner != b1;
        if (c0 && c1) owners = (c0->owner || c1->owner) && c0->owner != c1->owner;
        if (!owners) return false;
        // Limbs of one ragdoll overlap all the time on layers that ignore each other: dropped
        // here, such pairs stay out of the per-step pair walk.
        return LayerBitsMeet(b0 ? b0->layers : LayerBit(c0->layer),
                             b1 ? b1->layers : LayerBit(c1->layer));
    }

  private:
    // Whether some layer of `a` collides with some layer of `b`; 0 stands for any layer.
    static bool LayerBitsMeet(std::uint32_t a, std::uint32_t b) {
        if (!a || !b) return true;
        for (; a; a &= a - 1)
            if (g_layerMatrix[static_cast<std::size_t>(std::countr_zero(a))] & b) return true;
        return false;
    }
};

// Children of compound shapes: `other` is the shape met, `child` the compound's child.
bool ChildPairCallback(const btCollisionShape* other, const btCollisionShape* child) {
    if (other->getUserIndex() != kColliderTag || child->getUserIndex() != kColliderTag)
        return true;  // a compound: its own children are checked one level down
    return PairAllowed(*static_cast<const ColliderProxy*>(other->getUserPointer()),
                       *static_cast<const ColliderProxy*>(child->getUserPointer()));
}

// The engine's default material combines friction by averaging (Bullet multiplies).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

}  // namespace

bool LayersCollide(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (g_layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void SetLayersCollide(int a, int b, bool collide) {
    if (LayersCollide(a, b) == collide) return;
    ++g_layerVersion;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide) {
        g_layerMatrix[ua] |= 1u << b;
        g_layerMatrix[ub] |= 1u << a;
    } else {
        g_layerMatrix[ua] &= ~(1u << b);
        g_layerMatrix[ub] &= ~(1u << a);
    }
}

std::uint64_t LayerTableVersion() {
    return g_layerVersion;
}

std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

std::uint64_t KeyOf(const Collider& c) {
    const ObjectId id = c.id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

bool Detects(const ColliderProxy& c) {
    return !c.owner || c.owner->rb->detectCollisions();
}

bool PairAllowed(const ColliderProxy& a, const ColliderProxy& b) {
    if (&a == &b) return false;
    if (!a.owner && !b.owner) return false;
    if (a.owner == b.owner) return false;
    if (!Detects(a) || !Detects(b)) return false;
    if (!a.trigger && !b.trigger) {
        const bool dynamicA = a.owner && a.owner->dynamic();
        const bool dynamicB = b.owner && b.owner->dynamic();
        if (!dynamicA && !dynamicB) return false;
    }
    if (!LayersCollide(LayerOf(a), LayerOf(b))) return false;
    return !a.backend->IsIgnored(KeyOf(*a.collider), KeyOf(*b.collider));
}

bool ObjectsMayInteract(const btCollisionObject* o0, const btCollisionObject* o1) {
    // Decided here for whole objects, so Bullet makes no collision algorithm (and allocates
    // nothing) for pairs whose every collider pair is filtered out; compound children that may
    // still be filtered are checked again one by one.
    BodyProxy* b0 = BodyOf(o0);
    BodyProxy* b1 = BodyOf(o1);
    if (b0 && b1) {
        if (b0 == b1 || (!b0->dynamic() && !b1->dynamic())) return false;
        if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;  // joined
        for (const ColliderProxy* x : b0->solids)
            for (const ColliderProxy* y : b1->solids)
                if (PairAllowed(*x, *y)) return true;
        return false;
    }
    ColliderProxy* c0 = ColliderOf(o0);
    ColliderProxy* c1 = ColliderOf(o1);
    if (c0 && c1) return PairAllowed(*c0, *c1);
    BodyProxy* body = b0 ? b0 : b1;
    ColliderProxy* single = c0 ? c0 : c1;
    if (!body || !single) return false;
    for (const ColliderProxy* x : body->solids)
        if (PairAllowed(*x, *single)) return true;
    return false;
}

ColliderProxy* ResolvePart(const btCollisionObject* object, int childIndex) {
    if (ColliderProxy* c = ColliderOf(object)) return c;
    BodyProxy* b = BodyOf(object);
    if (!b || b->solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->solids.size())
        return b->solids[static_cast<std::size_t>(childIndex)];
    return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration* config) {
    return std::make_unique<FilteringDispatcher>(config);
}

std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter() {
    return std::make_unique<OverlapFilter>();
}

void InstallGlobalCallbacks() {
    static std::once_flag once;
    std::call_once(once, [] {
        InstallBulletAllocator();
        gCompoundChildShapePairCallback = &ChildPairCallback;
        gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
        gCalculateCombinedFrictionCallback = &AverageFriction;
    });
}

}  // namespace engine::physics_detail
