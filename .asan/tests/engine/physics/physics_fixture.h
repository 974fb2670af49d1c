/*
 * Gives each physics test a fresh scene and a simulation attached to it, plus helpers that place
 * boxes, spheres and a ground slab. Objects are created without naming a world, so they rely on
 * the one the fixture has already built. Nothing moves until a test runs frames through Steps.
 * What bodies report on the way lands in Recorder components, which tests read back as counts,
 * step numbers or contact data. Global physics settings outlive a test, so the fixture resets them
 * on the way out.
 */
#pragma once
// A world with a physics world and helpers to build bodies, colliders and steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

// Records the physics notifications its object hears, with the step they came in.
class Recorder : public Behaviour {
  public:
    struct Call {
        std::string kind;
        Collider* other = nullptr;
        std::uint64_t step = 0;
    };
    std::vector<Call> calls;
    std::vector<Collision> collisions;
    // Runs inside OnTriggerEnter, after the call is recorded.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        // Calling an empty std::function throws, so a recorder without a hook skips it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collision", *c.collider);
        // Grows together with the "collision" entries in calls, so the n-th of one belongs to the
        // n-th of the other.
        collisions.push_back(c);
    }
    // Kinds match by exact text, so a misspelt one counts 0 rather than failing.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<std::uint64_t> Steps(const std::string& kind) const {
        std::vector<std::uint64_t> s;
        for (const Call& c : calls)
            if (c.kind == kind) s.push_back(c.step);
        return s;
    }

  private:
    void Note(const char* kind, Collider& other) {
        calls.push_back({kind, &other, gameObject()->world().clock().fixedStepCount});
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { world.AddSubsystem(&physics); }
    ~PhysicsTest() override {
        // The layer matrix is global: leave it as every test found it.
        for (int a = 0; a < 32; ++a)
            for (int b = a; b < 32; ++b)
                Physics::IgnoreLayerCollision(a, b, false);
        Physics::SetQueriesHitTriggers(false);
    }

    // A box; mass 0 makes it static (no Rigidbody).
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, float mass,
                    Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        // A world position, set after parenting, so the parent's own place does not shift the box.
        o->transform()->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        if (mass > 0) o->AddComponent<Rigidbody>()->SetMass(mass);
        return o;
    }
    GameObject* Sphere(const std::string& name, Vector3 position, float radius, float mass) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        if (mass > 0) o->AddComponent<Rigidbody>()->SetMass(mass);
        return o;
    }
    // A wide static slab whose top face is at y = 0 (before any rotation of its object).
    GameObject* Ground(Quaternion rotation = Quaternion::identity()) {
        GameObject* o = GameObject::Create("ground");
        o->transform()->SetRotation(rotation);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({40, 1, 40});
        // Half the thickness down, so the top face passes through the object's origin and a tilted
        // slab still has its surface at (0, 0, 0).
        box->SetCenter({0, -0.5f, 0});
        o->SetLayer(8);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kStep);
    }
    std::uint64_t step() const { return world.clock().fixedStepCount; }

    // Declared before physics and so destroyed after it: the simulation goes while the objects are
    // still there.
    World world;
    PhysicsWorld physics;
};

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    // A distance equal to the tolerance passes, and a NaN in actual fails because the comparison
    // is then false.
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace physics_test
