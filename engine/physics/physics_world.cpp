/*
 * Hands fixed steps, scene notices, gravity and counts on to one owned Backend, and ties that
 * backend to a world as its subsystem.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/world.h"
#include "engine/physics/backend.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<physics_detail::Backend>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The usual order is "world, then physics" on the stack, so the world is still current.
    if (World* w = World::current()) w->RemoveSubsystem(this);
    // Done here because backend_ itself is destroyed only after this body ends.
    backend_->DetachAll();
}

PhysicsWorld* PhysicsWorld::Of(World& world) {
    return world.GetSubsystem<PhysicsWorld>();
}

void PhysicsWorld::Attach(World& world) {
    world.AddSubsystem(this);
    backend_->Adopt(world);
}

void PhysicsWorld::FixedStep(float dt) {
    backend_->Step(dt);
}

void PhysicsWorld::SceneBuilt() {
    backend_->SceneBuilt();
}

Vector3 PhysicsWorld::gravity() const {
    return backend_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    // A vector with a NaN or infinite component is ignored and the previous gravity stays.
    if (g.isFinite()) backend_->SetGravity(g);
}

int PhysicsWorld::bodyCount() const {
    return backend_->bodyCount();
}
int PhysicsWorld::colliderCount() const {
    return backend_->colliderCount();
}
int PhysicsWorld::jointCount() const {
    // Flush comes first here, unlike in the other two counts, which read the backend as it stands.
    backend_->Flush();
    return backend_->jointCount();
}

}  // namespace engine
