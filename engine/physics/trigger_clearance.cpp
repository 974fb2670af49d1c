// A trigger riding above a triangle mesh (the rider's crash sensor over the track) shares the
// mesh's wide bounds every step, so Bullet walks the mesh's tree for it every step, and nearly
// always finds no triangle near it. Here a trigger remembers a box round it, in the mesh's frame,
// that holds no triangle: while the box Bullet would ask the mesh for stays inside that box and
// the pair keeps no contact, Bullet's step for the pair could add nothing and is skipped. The
// contacts, and so every trigger's enters and exits, are the same as when each step asks.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/backend.h"
#include "engine/physics/proxies.h"

namespace engine::physics_detail {
namespace {

constexpr btScalar kReach = 0.5f;   // metres of clear space asked for round the trigger
constexpr btScalar kAhead = 6;      // and this many steps of its last motion ahead of it
constexpr int kRetrySteps = 4;      // after a box with triangles in it, steps before the next
constexpr btScalar kSlack = 1e-4f;  // the box is compared a hair larger than Bullet's own

bool g_enabled = true;
std::uint64_t g_skipped = 0;

// Whether any triangle of the mesh has bounds meeting the box (as Bullet's own test of each
// triangle it is handed: no triangle passing here, none passes there for a box inside).
struct TriangleFinder final : btTriangleCallback {
    btVector3 min, max;
    bool found = false;
    void processTriangle(btVector3* triangle, int /*part*/, int /*index*/) override {
        if (!found && TestTriangleAgainstAabb2(triangle, min, max)) found = true;
    }
};

bool Inside(const btVector3& min, const btVector3& max, const ClearRegion& r) {
    return min.x() >= r.min.x() && min.y() >= r.min.y() && min.z() >= r.min.z() &&
           max.x() <= r.max.x() && max.y() <= r.max.y() && max.z() <= r.max.z();
}

ClearRegion& RegionFor(ColliderProxy& trigger, const btCollisionObject* mesh) {
    for (ClearRegion& r : trigger.clearRegions)
        if (r.mesh == mesh) return r;
    ClearRegion& r = trigger.clearRegions[trigger.nextRegion];
    trigger.nextRegion = (trigger.nextRegion + 1) % trigger.clearRegions.size();
    r = ClearRegion{};
    r.mesh = mesh;
    return r;
}

}  // namespace

void SetTriggerClearance(bool enabled) {
    g_enabled = enabled;
}

std::uint64_t TriggerClearanceSkips() {
    return g_skipped;
}

bool TriggerClearOfMesh(const btCollisionObject* o0, const btCollisionObject* o1,
                        btCollisionAlgorithm& algorithm, btManifoldArray& scratch) {
    if (!g_enabled) return false;
    const btCollisionObject* sensor = o0;
    const btCollisionObject* mesh = o1;
    if (!mesh->getCollisionShape()->isConcave()) std::swap(sensor, mesh);
    if (!mesh->getCollisionShape()->isConcave() || !sensor->getCollisionShape()->isConvex() ||
        sensor->getUserIndex() != kColliderTag)
        return false;
    auto* trigger = static_cast<ColliderProxy*>(sensor->getUserPointer());
    if (!trigger->trigger) return false;
    // A kept contact is refreshed by Bullet's step even with no triangle near: that step runs.
    scratch.resize(0);
    algorithm.getAllContactManifolds(scratch);
    for (int i = 0; i < scratch.size(); ++i)
        if (scratch[i]->getNumContacts() > 0) return false;

    // The box Bullet's convex-against-mesh step asks the mesh for, in the mesh's frame, or one
    // holding it: for a mesh that is not turned, the trigger's broadphase bounds (its shape's
    // bounds at this step and a contact threshold more) moved by the mesh's origin.
    const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    const btTransform& meshPose = mesh->getWorldTransform();
    btVector3 min, max;
    if (meshPose.getBasis() == btMatrix3x3::getIdentity() && sensor->getBroadphaseHandle()) {
        min = sensor->getBroadphaseHandle()->m_aabbMin - meshPose.getOrigin();
        max = sensor->getBroadphaseHandle()->m_aabbMax - meshPose.getOrigin();
    } else {
        sensor->getCollisionShape()->getAabb(meshPose.inverse() * sensor->getWorldTransform(), min,
                                             max);
    }
    const btScalar margin = concave->getMargin() + kSlack;
    min -= btVector3(margin, margin, margin);
    max += btVector3(margin, margin, margin);

    ClearRegion& r = RegionFor(*trigger, mesh);
    const btVector3 centre = (min + max) * btScalar(0.5);
    const btVector3 motion = r.hasCentre ? centre - r.centre : btVector3(0, 0, 0);
    r.centre = centre;
    r.hasCentre = true;
    if (r.clear && r.generation == ShapeGeneration() && Inside(min, max, r)) {
        ++g_skipped;
        return true;
    }
    r.clear = false;
    if (r.retryIn > 0) {
        --r.retryIn;
        return false;
    }
    // A new box: round the trigger, and further along the way it last moved.
    TriangleFinder finder;
    finder.min = min - btVector3(kReach, kReach, kReach);
    finder.max = max + btVector3(kReach, kReach, kReach);
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar ahead = motion[axis] * kAhead;
        if (ahead > 0)
            finder.max[axis] += ahead;
        else
            finder.min[axis] += ahead;
    }
    concave->processAllTriangles(&finder, finder.min, finder.max);
    if (finder.found) {
        r.retryIn = kRetrySteps;
        return false;
    }
    r.clear = true;
    r.generation = ShapeGeneration();
    r.min = finder.min;
    r.max = finder.max;
    ++g_skipped;
    return true;
}

}  // namespace engine::physics_detail
