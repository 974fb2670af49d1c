#pragma once
// The physics world of one engine world: a Bullet discrete dynamics world with gravity
// (0, -9.81, 0). Each fixed step it takes moved transforms into the bodies (a moved dynamic body
// is placed there, a moved kinematic body travels there and carries what rests on it), steps once
// by exactly the step length, writes the dynamic bodies' poses back to their transforms, then
// delivers the trigger and collision notifications of that step.
//
//     engine::World world;
//     engine::PhysicsWorld physics;
//     world.AddSubsystem(&physics);
//
// Components find it as their world's subsystem when they are enabled. It may be destroyed
// before or after the world; components then simply stop being simulated.
#include <memory>

#include "engine/core/subsystem.h"
#include "engine/math/vector3.h"

namespace engine {

class World;

namespace physics_detail {
class Backend;
}

class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics subsystem of `world`, or nullptr.
    static PhysicsWorld* Of(World& world);
    // Adds this to `world` and takes in the physics components already enabled there.
    void Attach(World& world);

    void FixedStep(float dt) override;
    // Proxies for colliders switched on later and the shapes of those switched off.
    void SceneBuilt() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    // Simulated counts (tests and memory reports).
    int bodyCount() const;
    int colliderCount() const;
    int jointCount() const;

    physics_detail::Backend& backend() { return *backend_; }

  private:
    std::unique_ptr<physics_detail::Backend> backend_;
};

}  // namespace engine
