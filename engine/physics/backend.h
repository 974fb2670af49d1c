#pragma once
// Internal: the Bullet world behind PhysicsWorld and the bookkeeping that ties it to the
// components. Components register when enabled and leave when disabled; structural changes
// (new colliders, new bodies, trigger switches, new shapes) are applied lazily by Flush before
// the next step or query.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/proxies.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
class World;
struct RaycastHit;
}  // namespace engine

namespace engine::physics_detail {

// Collision filtering shared by Bullet's callbacks, the contact tracker and the queries.
bool LayersCollide(int a, int b);
void SetLayersCollide(int a, int b, bool collide);
// Changes whenever the layer table does, so every backend can tell its broadphase pairs are stale.
std::uint64_t LayerTableVersion();
// The broadphase filter's layer bits of one layer (0 for a layer outside 0..31).
std::uint32_t LayerBit(int layer);
bool PairAllowed(const ColliderProxy& a, const ColliderProxy& b);
// False for the colliders of a body that detects no collisions.
bool Detects(const ColliderProxy& c);
bool ObjectsMayInteract(const btCollisionObject* o0, const btCollisionObject* o1);
// Whether Bullet's step for a pair of a convex trigger and a triangle mesh can be skipped because
// it could add nothing: no contact kept and no triangle near (trigger_clearance.cpp). `scratch`
// has room for the pair's manifolds.
bool TriggerClearOfMesh(const btCollisionObject* o0, const btCollisionObject* o1,
                        btCollisionAlgorithm& algorithm, btManifoldArray& scratch);
// For tests: the skip switched off (every step asks Bullet), and how many it has made.
void SetTriggerClearance(bool enabled);
std::uint64_t TriggerClearanceSkips();
// Bumped by every shape built, so what was found about a shape's triangles can tell it is old.
std::uint64_t ShapeGeneration();
// The collider behind a collision object and the compound child (or -1).
ColliderProxy* ResolvePart(const btCollisionObject* object, int childIndex);
std::uint64_t KeyOf(const Collider& c);
// Bullet plumbing: the dispatcher and broadphase filter that apply the rules above, and the
// process-wide callbacks (compound children, friction averaging).
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration* config);
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter();
void InstallGlobalCallbacks();

// Builds the Bullet shape of a collider for its transform's lossy scale, with its offset,
// volume and unit inertia. False (and one log line) when the collider cannot have a shape.
bool BuildShape(ColliderProxy& cp, Vector3 scale);

// Centre of mass, principal axes and inertia per kilogram of a set of compound children, by
// volume at uniform density.
struct MassProperties {
    btVector3 com{0, 0, 0};
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    btVector3 inertiaPerMass{1, 1, 1};
};
MassProperties ComputeMass(const std::vector<ColliderProxy*>& solids);

enum class JointChange { Settings, ConnectedAnchor, Frames, Reconnect };

class Backend {
  public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // ---- components ----
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Collider& c);
    // Switched off (`keep`: its proxy and shape are parked for when it is switched on again)
    // or going away.
    void Unregister(Collider& c, bool keep = true);
    void Forget(Collider& c);  // destroyed: drop its ignore entries and parked proxy
    void DropParked(Collider& c);
    // A collider that wakes switched off: it gets its proxy now (while the level loads).
    void Prepare(Collider& c);
    // Refills the stock of proxies and builds the switched-off track meshes.
    void SceneBuilt();
    void Register(Joint& j);
    void Unregister(Joint& j);
    void ShapeChanged(Collider& c);
    void PlacementChanged(Collider& c);
    void JointChanged(Joint& j, JointChange change);
    float JointAngle(const Joint& j, int axis) const;  // degrees
    // Components of `world` that were enabled before this backend existed.
    void Adopt(World& world);
    // Every component forgets this backend (it is going away).
    void DetachAll();

    // ---- bodies (all on built bodies) ----
    void ApplyMotionType(BodyProxy& b);
    void ApplyMass(BodyProxy& b);
    void ApplyGravity(BodyProxy& b);
    void ApplyConstraints(BodyProxy& b);
    void ApplyCenterOfMass(BodyProxy& b);
    // Its detectCollisions changed: triggers and the body join or leave the world at the flush.
    void MembershipChanged(BodyProxy& b);
    // Kinematic switch at run time: the body stops either way.
    void ChangeMotionType(BodyProxy& b);
    void Teleport(BodyProxy& b, const btTransform& pose);  // pose of the transform frame
    // Sleeping: a dynamic body at rest for a while leaves the solver until something wakes it
    // (a teleport, a force or velocity, a new mass or lock, a joint's change, a body meeting it,
    // what it rests on moving or going).
    void Wake(BodyProxy& b);
    static bool Sleeping(const BodyProxy& b);
    void Sleep(BodyProxy& b);
    // Wakes the sleeping bodies that share a contact manifold with `o`.
    void WakeTouching(const btCollisionObject& o);
    btTransform TransformPose(const BodyProxy& b) const;  // from the Bullet body
    void JointFramesDirty(const BodyProxy& b);

    // ---- steps ----
    // Applies pending structural changes; cheap when there are none.
    void Flush() {
        if (dirty_) FlushNow();
    }
    void Step(float dt);

    // ---- queries ----
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                 bool hitTriggers, RaycastHit* hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    std::uint32_t mask, bool hitTriggers, RaycastHit& hit);

    // ---- filtering ----
    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(std::uint64_t a, std::uint64_t b) const;
    // Drops Bullet's cached contacts so a filter change takes effect at once.
    void RefreshPairs();
    void RefreshPairs(ColliderProxy& c);
    // The broadphase rejects pairs by the layers it recorded; after those or the layer table
    // change, drops the pairs it would now reject and finds the ones it rejected before.
    void RefilterPairs(btCollisionObject& o);
    void RefilterAllPairs();

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const std::vector<std::unique_ptr<BodyProxy>>& bodies() const { return bodies_; }

    // ---- helpers for the contact tracker ----
    static bool IsLive(const Collider* c);
    static Rigidbody* OwnerOf(const Collider& c);

  private:
    void FlushNow();
    static std::unique_ptr<ColliderProxy> NewColliderProxy();
    static std::unique_ptr<BodyProxy> NewBodyProxy();
    // Keeps an unregistered collider's proxy for the next one registered (up to a stock).
    void Recycle(std::unique_ptr<ColliderProxy> cp);
    void Park(std::unique_ptr<ColliderProxy> cp);
    std::unique_ptr<ColliderProxy> Unpark(ColliderProxy& cp);
    // Room in colliders_ and parked_ for every proxy there is and `more`, so that switching
    // colliders off and on (parking and taking back) never grows them.
    void ReserveForProxies(std::size_t more);
    BodyProxy* FindOwner(Collider& c) const;
    void UpdateCollider(ColliderProxy& cp);
    void Detach(ColliderProxy& cp);
    void PlaceStandAlone(ColliderProxy& cp);
    void RebuildBody(BodyProxy& bp);
    void RemoveBodyFromWorld(BodyProxy& bp);
    void AddBodyToWorld(BodyProxy& bp);
    bool Jointed(const BodyProxy& bp) const;
    // Puts the body and its triggers in or out of the world by detectCollisions and joints.
    void SyncMembership(BodyProxy& bp);
    void UpdateJoint(JointProxy& jp);
    void CaptureJointFrames(JointProxy& jp, Rigidbody& own, Rigidbody* connected);
    void ConfigureJoint(JointProxy& jp);
    void Disconnect(JointProxy& jp);
    void ApplyJointFrames(JointProxy& jp);
    // Per-step parts.
    void SyncBodies(float dt);
    void SyncBodyColliders(BodyProxy& bp);
    void SyncStaticColliders();
    void LayerChanged(ColliderProxy& cp, int layer);
    static void RecordLayers(BodyProxy& bp);
    void SyncAttachedTriggers();
    void SyncJoints();
    void RecordRotations();
    void AfterStep();
    static void HoldFrozenRotation(BodyProxy& bp);
    void WriteBack();
    void RecordStamps(BodyProxy& bp);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;

    static constexpr std::size_t kSpareColliders = 32;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    // Proxies ready for colliders registered later, and those of colliders switched off
    // (each in its slot); colliders_ and parked_ always have room for every proxy there is.
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;
    std::vector<std::unique_ptr<ColliderProxy>> parked_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    // Proxies ready for bodies registered later (a prop that starts falling when the rider
    // arrives); a body switched off before it was ever built gives its proxy back.
    static constexpr std::size_t kSpareBodies = 8;
    std::vector<std::unique_ptr<BodyProxy>> spareBodies_;
    std::vector<std::unique_ptr<JointProxy>> joints_;
    std::vector<BodyProxy*> order_;  // bodies, parents first (scratch, reused)
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;  // sorted collider key pairs
    ContactTracker contacts_;
    bool dirty_ = false;
    bool stepping_ = false;
    std::uint64_t layerVersion_ = 0;  // of the layer table the broadphase pairs were filtered with
};

// The backend of the current world's physics world, or nullptr.
Backend* CurrentBackend();
// The backend of the physics world of `c`'s world; logs once per process when there is none.
Backend* BackendFor(const Component& c);

}  // namespace engine::physics_detail
