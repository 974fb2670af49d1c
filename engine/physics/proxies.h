#pragma once
// Internal: what the physics world keeps for each simulated component. Bullet types stay in this
// module; game code sees only the component headers.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

class Backend;
struct BodyProxy;

// Kept in the user index of collision objects and shapes, so Bullet's callbacks can tell what a
// user pointer points to.
inline constexpr int kBodyTag = 1;      // btRigidBody / its compound shape -> BodyProxy
inline constexpr int kColliderTag = 2;  // stand-alone object / a collider's shape -> ColliderProxy

enum class Placement : std::uint8_t {
    None,        // not in the physics world (no valid shape)
    Child,       // a child of its body's compound shape
    StandAlone,  // its own collision object: static colliders and triggers
};

// A box round a trigger, in a triangle mesh's frame, that holds none of the mesh's triangles
// (see trigger_clearance.cpp).
struct ClearRegion {
    const btCollisionObject* mesh = nullptr;
    std::uint64_t generation = 0;  // ShapeGeneration() when it was found
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    btVector3 centre{0, 0, 0};  // of the trigger's box at the last step
    bool hasCentre = false;
    bool clear = false;  // min..max is a box without triangles
    int retryIn = 0;     // steps to wait before looking for a box again
};

struct ColliderProxy {
    Collider* collider = nullptr;
    Backend* backend = nullptr;
    std::size_t slot = 0;  // index in the backend's list
    BodyProxy* owner = nullptr;
    Placement placement = Placement::None;
    bool trigger = false;    // as placed
    bool ownerDirty = true;  // find the owning body again
    bool shapeDirty = true;  // build the shape again
    int childIndex = -1;     // in the owner's compound while Child
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data of a mesh shape (scaled copy; Bullet reads it in place).
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionObject> object;  // while StandAlone
    // Shape pose relative to the collider's transform (the scaled centre, the capsule axis).
    btTransform offset = btTransform::getIdentity();
    // Shape pose relative to the owner's transform frame (position and rotation, no scale).
    btTransform local = btTransform::getIdentity();
    Vector3 builtScale = Vector3::one();  // lossy scale the shape was built for
    float volume = 0;                     // of the scaled shape, for the mass distribution
    btVector3 unitInertia{0, 0, 0};       // of the shape for a mass of 1, in its own axes
    std::uint64_t stamp = 0;              // transform change stamp last seen
    int layer = 0;                        // its object's layer as the broadphase filter knows it
    // A trigger's boxes clear of the meshes it passes over, a few at a time.
    std::array<ClearRegion, 4> clearRegions;
    std::size_t nextRegion = 0;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::size_t slot = 0;
    std::unique_ptr<btRigidBody> body;
    // Several solid colliders, or one away from the centre of mass, need a compound shape; a
    // lone collider is the body's shape itself (the body frame is then the shape's frame).
    std::unique_ptr<btCompoundShape> compound;
    // The shape while it has no solids, kept so it is made once (a ragdoll's limbs lose and
    // regain their solids at every respawn and fall).
    std::unique_ptr<btCompoundShape> empty;
    std::vector<ColliderProxy*> solids;    // compound children, in child order
    std::vector<ColliderProxy*> triggers;  // stand-alone triggers moving with the body
    // The Bullet body frame (centre of mass, principal axes) in the transform's frame.
    btTransform comFrame = btTransform::getIdentity();
    btVector3 autoCom{0, 0, 0};  // centre of mass computed from the colliders
    btVector3 inertiaPerMass{1, 1, 1};
    Vector3 builtScale = Vector3::one();
    std::uint64_t stamp = 0;
    bool shapeDirty = true;
    bool inWorld = false;
    // Out of the Bullet world while kinematic, detecting no collisions and holding no joint.
    bool dormant = false;
    bool kinematic = false;  // as set in Bullet
    bool movePosition = false;
    bool moveRotation = false;
    btVector3 moveTargetPosition{0, 0, 0};
    btQuaternion moveTargetRotation = btQuaternion::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};                 // for the relative velocity of new contacts
    btTransform lastGood = btTransform::getIdentity();  // last finite pose
    btTransform lastWritten = btTransform::getIdentity();  // last pose written to the transform
    int depth = 0;  // number of ancestors, for writing parents before children
    // Its rotation before the step, for a body with frozen rotation axes.
    btQuaternion preStepRotation = btQuaternion::getIdentity();
    // One bit per layer of its solids, as the broadphase filter knows them (0: a layer outside
    // 0..31 among them, so the filter leaves layers to the per-step checks).
    std::uint32_t layers = 0;
    bool dynamic() const { return body && !kinematic; }
};

struct JointProxy {
    Joint* joint = nullptr;
    std::size_t slot = 0;
    bool dirty = true;          // connect again (bodies or settings)
    bool framesDirty = true;    // recompute the Bullet frames from the captured ones
    bool settingsDirty = true;  // limits, springs, drives
    bool captured = false;
    // Which bodies the frames were taken for (ids: a new body may reuse an old address).
    ObjectId capturedOwn;
    ObjectId capturedConnected;
    BodyProxy* own = nullptr;
    BodyProxy* connected = nullptr;  // nullptr: the world
    // Joint frames: in the own transform's frame, and in the connected transform's frame (or
    // the world), fixed when the joint connected.
    btTransform ownFrame = btTransform::getIdentity();
    btTransform connectedFrame = btTransform::getIdentity();
    Vector3 connectedScale = Vector3::one();
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool inWorld = false;  // the constraint is in the solver's list (only while it can act)
};

}  // namespace engine::physics_detail
