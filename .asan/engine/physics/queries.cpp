// Ray and sphere casts against the Bullet world, filtered per collider (layer mask, triggers).
// The callbacks live on the stack: a query allocates nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_sweep.h"

namespace engine::physics_detail {
namespace {

// Casts beyond this are clamped: Bullet's bounds arithmetic needs finite ends.
constexpr float kMaxCastDistance = 1e5f;

// Decides which colliders a cast may report. MayAccept is the cheap test per broadphase object;
// Accepts is the final word on each collider and is asked again for every hit.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    bool Accepts(const ColliderProxy* c) const {
        // Null is allowed because the callbacks pass the result of ResolvePart straight in.
        if (!c || (c->trigger && !triggers) || !Detects(*c)) return false;
        const int layer = c->collider->gameObject()->layer();
        // The range test comes first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. With the default mask ~(1u << 2), layer 2 yields bit 0 and
        // is refused, while layer 3 yields 1 and is accepted.
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }
    // A body goes on to the narrow phase (checked child by child when hit) only when one of its
    // solid colliders could be accepted: the caster's own body and layers it ignores cost a
    // list walk instead of a shape sweep.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyTag) {
            const auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
            // With no proxy to inspect, the object goes on to the narrow phase, where its hits are
            // still filtered.
            if (!body) return true;
            // One acceptable solid is enough to let the whole body through; hits on its other
            // colliders are dropped in addSingleResult.
            for (const ColliderProxy* c : body->solids)
                if (Accepts(c)) return true;
            return false;
        }
        if (o->getUserIndex() == kColliderTag)
            return Accepts(static_cast<const ColliderProxy*>(o->getUserPointer()));
        return false;
    }
};

// Keeps the nearest accepted hit of a ray. The value returned to Bullet is the fraction beyond
// which it may stop looking.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    explicit RayCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's number in m_triangleIndex.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = ResolvePart(r.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at its present length, so colliders
        // behind a rejected one can still be found. On a tie the first hit stays.
        if (!filter.Accepts(c) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        // A local normal needs only the rotation, since a direction has no position to translate.
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 1, 0};
};

// Keeps the nearest accepted hit of a sphere sweep. Both Bullet's own shape casts and MeshSweep
// report here, so they share one closest fraction.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = ResolvePart(r.m_hitCollisionObject, child);
        // A shape the sphere starts in is not a hit, as in the engine.
        if (!filter.Accepts(c) || r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;  // Bullet reports it in world space
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    ColliderProxy* hit = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};

// The triangles of a mesh near the sweep, each tested exactly (in the mesh's own frame).
struct MeshSweep final : btTriangleCallback {
    MeshSweep(SweepCallback& cb, const btCollisionObject* o, const btVector3& from,
              const btVector3& motion, btScalar radius)
        : cb(cb), object(o), from(from), motion(motion), radius(radius) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        SphereSweepHit h;
        // Passing the closest fraction so far lets each triangle be tested only against the part
        // of the sweep that could still improve the result.
        if (!SweepSphereTriangle(from, motion, radius, triangle, cb.m_closestHitFraction, h))
            return;
        const btTransform& pose = object->getWorldTransform();
        btCollisionWorld::LocalShapeInfo info{part, index};
        // The hit is in the mesh's frame, so the normal is rotated and the point fully
        // transformed. The fraction carries over as it is, because a rigid pose keeps lengths.
        btCollisionWorld::LocalConvexResult r(object, &info, pose.getBasis() * h.normal,
                                              pose * h.point, h.fraction);
        // True tells the callback that the normal is already in world space; otherwise it would be
        // rotated twice.
        cb.addSingleResult(r, true);
    }
    SweepCallback& cb;
    const btCollisionObject* object;
    btVector3 from, motion;
    btScalar radius;
};

// Walks the broadphase along the sweep as Bullet's convexSweepTest does; triangle meshes are
// swept here, every other shape by Bullet.
struct SphereSweep final : btBroadphaseRayCallback {
    SphereSweep(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                SweepCallback& cb)
        : sphere(sphere), from(from), to(to), cb(cb) {
        const btVector3 motion = to.getOrigin() - from.getOrigin();
        const btVector3 dir = motion.fuzzyZero() ? btVector3(0, 0, 0) : motion.normalized();
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse direction, so a zero component gets a
            // huge value instead of a division by zero. A sweep from (0, 0, 0) to (0, 0, -10)
            // gives (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1), signs 0, 0, 1 and m_lambda_max 10.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(motion);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Filtering before any shape work keeps ignored bodies from costing a sweep.
        if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            const btTransform toLocal = o->getWorldTransform().inverse();
            const btVector3 a = toLocal * from.getOrigin();
            const btVector3 b = toLocal * to.getOrigin();
            const btScalar r = sphere.getRadius();
            // Start and motion are moved into the mesh's frame once, instead of transforming every
            // triangle into the world. A sphere looks the same in any rotation, so its box there
            // is simply -r to r on each axis.
            MeshSweep triangles(cb, o, a, b - a, r);
            // The mesh's tree walk needs a mutable shape; it changes nothing in it.
            const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
                ->performConvexcast(&triangles, a, b, btVector3(-r, -r, -r), btVector3(r, r, r));
        } else {
            btCollisionWorld::objectQuerySingle(&sphere, from, to, o, shape, o->getWorldTransform(),
                                                cb, 0);
        }
        return true;
    }
    const btSphereShape& sphere;
    const btTransform& from;
    const btTransform& to;
    SweepCallback& cb;
};

// Turns a cast's input into a unit direction and a finite length. Infinity is a valid distance and
// becomes 1e5; NaN is refused with a log line. A zero direction or a distance of zero or less is a
// silent miss. Direction (0, 0, 5) with distance 3 gives (0, 0, 1) and 3, so the direction's
// length never scales the reach.
bool ValidCast(Vector3 origin, Vector3 direction, float maxDistance, Vector3& unit, float& dist,
               const char* what) {
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        Log(std::string("Physics.") + what + ": refused a non-finite cast");
        return false;
    }
    unit = direction.normalized();
    dist = std::min(maxDistance, kMaxCastDistance);
    return unit.sqrMagnitude() > 0 && dist > 0;
}

void Fill(RaycastHit& hit, ColliderProxy& c, const btVector3& point, btVector3 normal,
          float distance, Vector3 direction) {
    normal.safeNormalize();
    // Facing the caster, whichever side of a triangle was met.
    if (normal.dot(ToBt(direction)) > 0) normal = -normal;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal);
    hit.distance = distance;
    hit.collider = c.collider;
    // A collider without an owning body reports a null rigidbody.
    hit.rigidbody = c.owner ? c.owner->rb : nullptr;
}

}  // namespace

bool Backend::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                      bool hitTriggers, RaycastHit* hit) {
    Vector3 unit;
    float dist = 0;
    if (!ValidCast(origin, direction, maxDistance, unit, dist, "Raycast")) return false;
    // Comes before the world is read, since queries promise to see colliders added after the last
    // step.
    Flush();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * dist);
    RayCallback cb({mask, hitTriggers});
    world_->rayTest(from, to, cb);
    if (!cb.hit) return false;
    // The closest fraction runs from 0 to 1 along the clamped cast: with dist 50 and fraction 0.2,
    // the distance is 10 and the point lies a fifth of the way.
    if (hit)
        Fill(*hit, *cb.hit, from.lerp(to, cb.m_closestHitFraction), cb.normal,
             cb.m_closestHitFraction * dist, unit);
    return true;
}

bool Backend::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         std::uint32_t mask, bool hitTriggers, RaycastHit& hit) {
    Vector3 unit;
    float dist = 0;
    if (!ValidCast(origin, direction, maxDistance, unit, dist, "SphereCast")) return false;
    if (!std::isfinite(radius) || radius <= 0) {
        Log("Physics.SphereCast: refused radius " + std::to_string(radius));
        return false;
    }
    Flush();
    btSphereShape sphere(radius);
    // Both poses share the identity rotation, so the sweep is a pure translation.
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * dist));
    SweepCallback cb({mask, hitTriggers});
    btVector3 lo, hi;
    // Taken at the identity pose, the box is the sphere's extent around its centre. The broadphase
    // widens its boxes by it; otherwise objects beside the centre line, yet within the radius,
    // would be skipped.
    sphere.getAabb(btTransform::getIdentity(), lo, hi);
    SphereSweep sweep(sphere, from, to, cb);
    world_->getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), sweep, lo, hi);
    if (!cb.hit) return false;
    // The point is where the surfaces touch, while the distance is the centre's travel. A sphere
    // of radius 0.5 cast down 20 from height 10 onto ground at 0 has fraction 0.475 and distance
    // 9.5.
    Fill(hit, *cb.hit, cb.point, cb.normal, cb.m_closestHitFraction * dist, unit);
    return true;
}

}  // namespace engine::physics_detail
