// Bodies without solid colliders are kept out of the broadphase's per-step work; they must still
// collide and be found by queries from wherever they are once they get a solid.
#include <gtest/gtest.h>

#include "engine/physics/backend.h"
#include "engine/physics/raycast_hit.h"
#include "physics_fixture.h"

namespace physics_test {

TEST_F(PhysicsTest, ABodyThatGetsItsFirstSolidAfterMovingCollidesWhereItIs) {
    Ground();
    GameObject* body = GameObject::Create("late solid");
    body->transform()->SetPosition({100, 50, 100});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Steps(5);
    // Carried far from where its broadphase entry was made, then given a box.
    body->transform()->SetPosition({0, 3, 0});
    Steps(5);
    body->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    rb->SetUseGravity(true);
    Steps(100);
    EXPECT_TRUE(Near(body->transform()->position(), {0, 0.5f, 0}, 0.05f));
}

TEST_F(PhysicsTest, BodiesWithoutSolidsMakeNoBroadphasePairs) {
    Ground();
    GameObject* bare = GameObject::Create("bare");
    bare->transform()->SetPosition({0, 0.2f, 0});
    bare->AddComponent<Rigidbody>();
    GameObject* carrier = GameObject::Create("trigger carrier");
    carrier->transform()->SetPosition({0, 0.2f, 0});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* trigger = GameObject::Create("trigger", carrier->transform());
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(true);
    auto* recorder = trigger->AddComponent<Recorder>();
    Steps(3);
    // Only the carried trigger and the ground overlap; both bare bodies sit inside them.
    auto& cache = *physics.backend().world().getBroadphase()->getOverlappingPairCache();
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    EXPECT_EQ(recorder->Count("enter"), 1);
    for (int i = 0; i < 20; ++i) {
        carrier->transform()->SetPosition({0.5f * static_cast<float>(i), 0.2f, 0});
        Steps(1);
    }
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
}

}  // namespace physics_test

namespace physics_test {

// Layers are filtered in the broadphase from what it recorded; each way of letting two resting
// colliders meet again must bring their pair back in the very next step.
TEST_F(PhysicsTest, PairsRejectedByLayerComeBackWhenTheLayersMayMeet) {
    enum class Change { Table, MoveFirst, MoveSecond };
    struct Case {
        const char* name;
        bool solidFirst;  // a dynamic body's box instead of a kinematic body's trigger
        Change change;
    };
    const Case cases[] = {
        {"trigger/table", false, Change::Table},
        {"trigger/first layer", false, Change::MoveFirst},
        {"trigger/second layer", false, Change::MoveSecond},
        {"solid/table", true, Change::Table},
        {"solid/first layer", true, Change::MoveFirst},
        {"solid/second layer", true, Change::MoveSecond},
    };
    constexpr int kA = 20, kB = 21, kFree = 22;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::IgnoreLayerCollision(kA, kB);
        const float x = 10.0f * static_cast<float>(round++);
        GameObject* first = GameObject::Create(std::string("first ") + c.name);
        first->transform()->SetPosition({x, 5, 0});
        auto* rb = first->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        if (!c.solidFirst) rb->SetIsKinematic(true);
        GameObject* firstShape = GameObject::Create("first shape", first->transform());
        auto* firstBox = firstShape->AddComponent<BoxCollider>();
        firstBox->SetSize({1, 1, 1});
        firstBox->SetIsTrigger(!c.solidFirst);
        firstShape->SetLayer(kA);
        // A static trigger: once at rest, neither entry is looked at again by the broadphase.
        GameObject* second = GameObject::Create(std::string("second ") + c.name);
        second->transform()->SetPosition({x, 5.2f, 0});
        auto* secondBox = second->AddComponent<BoxCollider>();
        secondBox->SetSize({1, 1, 1});
        secondBox->SetIsTrigger(true);
        second->SetLayer(kB);
        auto* recorder = second->AddComponent<Recorder>();

        auto& cache = *physics.backend().world().getBroadphase()->getOverlappingPairCache();
        const int pairsBefore = cache.getNumOverlappingPairs();
        Steps(10);
        EXPECT_EQ(recorder->Count("enter"), 0);
        EXPECT_EQ(cache.getNumOverlappingPairs(), pairsBefore);

        if (c.change == Change::Table) Physics::IgnoreLayerCollision(kA, kB, false);
        if (c.change == Change::MoveFirst) firstShape->SetLayer(kFree);
        if (c.change == Change::MoveSecond) second->SetLayer(kFree);
        const std::uint64_t next = step() + 1;
        Steps(1);
        EXPECT_EQ(recorder->Steps("enter"), std::vector<std::uint64_t>{next});
        EXPECT_EQ(cache.getNumOverlappingPairs(), pairsBefore + 1);

        // Ignored again: the pair leaves the broadphase and the overlap ends.
        if (c.change == Change::MoveFirst) firstShape->SetLayer(kA);
        if (c.change == Change::MoveSecond) second->SetLayer(kB);
        Physics::IgnoreLayerCollision(kA, kB);
        Steps(1);
        EXPECT_EQ(recorder->Count("exit"), 1);
        EXPECT_EQ(cache.getNumOverlappingPairs(), pairsBefore);
        world.Destroy(first);
        world.Destroy(second);
        Steps(1);
    }
}

}  // namespace physics_test

namespace physics_test {

// A carried trigger's bounds are only refreshed when it moves: after resting it must still be
// found where it goes, and lose what it leaves.
TEST_F(PhysicsTest, ACarriedTriggerThatRestedIsFoundWhereItMoves) {
    Box("post", {5, 0.5f, 0}, {1, 1, 1}, 0);
    GameObject* carrier = GameObject::Create("carrier");
    carrier->transform()->SetPosition({0, 0.5f, 0});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* sensor = GameObject::Create("sensor", carrier->transform());
    auto* box = sensor->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(true);
    auto* recorder = sensor->AddComponent<Recorder>();
    Steps(10);
    EXPECT_EQ(recorder->Count("enter"), 0);
    carrier->transform()->SetPosition({5, 0.5f, 0});
    const std::uint64_t entered = step() + 1;
    Steps(3);
    EXPECT_EQ(recorder->Steps("enter"), std::vector<std::uint64_t>{entered});
    EXPECT_EQ(recorder->Count("exit"), 0);
    carrier->transform()->SetPosition({0, 0.5f, 0});
    const std::uint64_t left = step() + 1;
    Steps(3);
    EXPECT_EQ(recorder->Steps("exit"), std::vector<std::uint64_t>{left});
}

}  // namespace physics_test
