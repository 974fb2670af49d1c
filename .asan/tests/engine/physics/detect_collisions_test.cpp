// A body that detects no collisions meets nothing, and a kinematic one holding no joint leaves the
// Bullet world; turned back on it rejoins where its transform went, as if it had never left.
#include <gtest/gtest.h>

#include "engine/physics/backend.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/raycast_hit.h"
#include "physics_fixture.h"

namespace physics_test {

class DetectCollisionsTest : public PhysicsTest {
  protected:
    // A kinematic body carrying a trigger box, inside a static trigger volume that records.
    void SetUp() override {
        GameObject* volume = GameObject::Create("volume");
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        volume->SetLayer(8);
        recorder = volume->AddComponent<Recorder>();
        GameObject* limb = Box("limb", {0, 0, 0}, {1, 1, 1}, 1);
        limb->GetComponent<BoxCollider>()->SetIsTrigger(true);
        body = limb->GetComponent<Rigidbody>();
        body->SetIsKinematic(true);
    }
    int objectsInWorld() { return physics.backend().world().getNumCollisionObjects(); }

    Recorder* recorder = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(DetectCollisionsTest, OffLeavesTheWorldQuietlyAndOnEntersAgainWhereItWent) {
    Steps(2);
    EXPECT_EQ(recorder->Count("enter"), 1);
    const int before = objectsInWorld();
    body->SetDetectCollisions(false);
    Steps(3);
    // Its body and its trigger are gone from Bullet; the volume heard no exit.
    EXPECT_EQ(objectsInWorld(), before - 2);
    EXPECT_EQ(recorder->Count("exit"), 0);
    const int stays = recorder->Count("stay");
    Steps(2);
    EXPECT_EQ(recorder->Count("stay"), stays);
    // Carried out of the volume while away and back in: it enters once more on its return.
    body->transform()->SetPosition({10, 0, 0});
    Steps(1);
    body->transform()->SetPosition({0.5f, 0, 0});
    body->SetDetectCollisions(true);
    Steps(2);
    EXPECT_EQ(objectsInWorld(), before);
    EXPECT_EQ(recorder->Count("enter"), 2);
    EXPECT_TRUE(Near(body->position(), {0.5f, 0, 0}, 1e-6f));
}

TEST_F(DetectCollisionsTest, CastsPassThroughItsColliders) {
    body->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.rigidbody, body);
    body->SetDetectCollisions(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10));
}

// Turned dynamic while away, the body falls from where its transform is and lands on the ground.
TEST_F(DetectCollisionsTest, ADynamicBodyThatDetectsNothingStillFallsThroughTheGround) {
    Ground();
    body->GetComponent<BoxCollider>()->SetIsTrigger(false);
    body->SetDetectCollisions(false);
    Steps(2);
    body->transform()->SetPosition({0, 3, 0});
    body->SetIsKinematic(false);
    Steps(50);
    EXPECT_LT(body->position().y, -1.0f);  // through the ground: it detects nothing
    body->transform()->SetPosition({0, 3, 0});
    body->SetVelocity(Vector3::zero());
    body->SetDetectCollisions(true);
    Steps(100);
    EXPECT_TRUE(Near(body->position(), {0, 0.5f, 0}, 0.05f));
}

// A joint keeps a kinematic body in the world: what hangs from it still hangs.
TEST_F(DetectCollisionsTest, AKinematicAnchorHoldingAJointStays) {
    body->SetDetectCollisions(false);
    GameObject* weight = Box("weight", {0, -1, 0}, {0.2f, 0.2f, 0.2f}, 1);
    auto* hinge = weight->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(body);
    Steps(50);
    EXPECT_TRUE(Near(weight->transform()->position(), {0, -1, 0}, 0.05f));
    hinge->SetEnabled(false);
    Steps(50);
    EXPECT_LT(weight->transform()->position().y, -3.0f);
}

}  // namespace physics_test
