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
