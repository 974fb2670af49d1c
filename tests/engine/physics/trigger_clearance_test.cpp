// A trigger carried over a bumpy triangle mesh, dipping into some bumps and skimming past
// others: Bullet is asked about the pair only while a triangle is near, yet every enter and exit
// comes at the same step as when every step asks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/backend.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::Recorder;

namespace {

float Ground(float z) {
    return 0.4f * std::sin(0.5f * z);
}

struct Crossing {
    std::vector<std::uint64_t> enters, exits;
    std::uint64_t skipped = 0;
};

// Rides a trigger box on a kinematic body along the strip at `height` over its mean level,
// swinging up and down by `swing`, and records what the trigger heard.
Crossing Ride(bool clearance, float height, float swing, Vector3 size) {
    physics_detail::SetTriggerClearance(clearance);
    const std::uint64_t skippedBefore = physics_detail::TriggerClearanceSkips();
    World world;
    PhysicsWorld physics;
    world.AddSubsystem(&physics);
    {
        std::vector<Vector3> v;
        std::vector<std::uint32_t> idx;
        for (int k = 0; k <= 120; ++k) {
            const float z = 5.0f - 0.5f * static_cast<float>(k);
            v.push_back({-2, Ground(z), z});
            v.push_back({2, Ground(z), z});
            if (k == 0) continue;
            const auto a = static_cast<std::uint32_t>(2 * k - 2);
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        GameObject* strip = GameObject::Create("strip");
        strip->AddComponent<MeshCollider>()->SetMesh(v, idx);
    }
    GameObject* sensor = GameObject::Create("sensor");
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* box = sensor->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* heard = sensor->AddComponent<Recorder>();
    for (int i = 0; i < 280; ++i) {
        const float z = 2.0f - 0.18f * static_cast<float>(i);
        sensor->transform()->SetPosition({0, height + swing * std::sin(0.23f * z), z});
        world.Frame(kStep);
    }
    Crossing c;
    c.enters = heard->Steps("enter");
    c.exits = heard->Steps("exit");
    c.skipped = physics_detail::TriggerClearanceSkips() - skippedBefore;
    physics_detail::SetTriggerClearance(true);
    return c;
}

}  // namespace

TEST(TriggerClearance, EntersAndExitsComeAtTheSameStepsAsWhenEveryStepAsks) {
    struct Case {
        const char* name;
        float height, swing;
        Vector3 size;
        bool touches;
    };
    const Case cases[] = {
        {"dips into the bumps", 0.55f, 0.5f, {0.28f, 0.36f, 0.4f}, true},
        {"a thin box skimming the crests", 0.62f, 0.2f, {0.28f, 0.12f, 0.46f}, true},
        {"just over the crests, never down", 0.51f, 0.0f, {0.28f, 0.12f, 0.46f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Crossing asked = Ride(false, c.height, c.swing, c.size);
        const Crossing skipping = Ride(true, c.height, c.swing, c.size);
        EXPECT_EQ(asked.skipped, 0u);
        EXPECT_GT(skipping.skipped, 0u);  // the steps clear of the mesh were not asked about
        EXPECT_EQ(skipping.enters, asked.enters);
        EXPECT_EQ(skipping.exits, asked.exits);
        EXPECT_EQ(!asked.enters.empty(), c.touches);
        if (c.touches) {
            EXPECT_GE(asked.enters.size(), 2u);  // down, up and down again
        }
    }
}
