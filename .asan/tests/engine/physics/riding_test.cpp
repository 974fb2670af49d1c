// The patterns the bikes rely on: kinematic parts riding on a dynamic body, a sensor on them,
// the centre of mass moved every step under a jointed rider, and the ragdoll switch and back.
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A kinematic limb below a falling bike follows it and its trigger feels the ground first.
TEST_F(PhysicsTest, KinematicPartsFollowTheirBodyAndTheirSensorsFeelTheGround) {
    GameObject* ground = Ground();
    GameObject* bike = Box("bike", {0, 3, 0}, {1, 0.5f, 2}, 50.0f);
    GameObject* sensor = Sphere("sensor", {0, 2.5f, 0}, 0.2f, 1.0f);
    sensor->transform()->SetParent(bike->transform());
    sensor->GetComponent<Rigidbody>()->SetIsKinematic(true);
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = sensor->AddComponent<Recorder>();
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        // One step behind at most: the limb is moved to where the bike put its transform.
        ASSERT_LT(Vector3::Distance(sensor->GetComponent<Rigidbody>()->position(),
                                    sensor->transform()->position()),
                  0.3f);
    }
    Steps(60);
    ASSERT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->calls[0].other, ground->GetComponent<Collider>());
    EXPECT_NEAR(bike->transform()->position().y, 0.25f, 0.03f);
}

// The bike moves its centre of mass every step; the rider on its sprung hinge must not notice.
TEST_F(PhysicsTest, MovingTheCentreOfMassEveryStepKeepsJointsAndPose) {
    GameObject* bike = Box("bike", {0, 5, 0}, {0.4f, 0.4f, 2}, 100.0f);
    Box("tank", {0, 5.4f, 0.5f}, {0.4f, 0.4f, 0.6f}, 0, bike->transform())
        ->transform()
        ->SetPosition({0, 5.4f, 0.5f});
    auto* rb = bike->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* rider = Box("rider", {0, 6.2f, 0}, {0.3f, 0.8f, 0.3f}, 5.0f);
    rider->transform()->SetParent(bike->transform());
    rider->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* hinge = rider->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(rb);
    hinge->SetAnchor({0, -0.4f, 0});
    hinge->SetUseSpring(true);
    hinge->SetSpring({500, 12, 0});
    Steps(2);
    for (int i = 0; i < 100; ++i) {
        const float a = 0.3f * ((i % 7) - 3) / 3.0f;
        rb->SetCenterOfMass({0, -0.5f * std::abs(a), -a});
        Steps(1);
    }
    EXPECT_TRUE(Near(bike->transform()->position(), {0, 5, 0}, 2e-3f));
    EXPECT_LT(Quaternion::Angle(bike->transform()->rotation(), Quaternion::identity()), 0.5f);
    EXPECT_TRUE(Near(rider->transform()->TransformPoint({0, -0.4f, 0}), {0, 5.8f, 0}, 0.01f));
    EXPECT_NEAR(hinge->angle(), 0.0f, 0.5f);
}

// Crash: the rider leaves the bike and falls as solid limbs; respawn: back to riding.
TEST_F(PhysicsTest, TheRagdollSwitchAndBack) {
    Ground();
    GameObject* bike = Box("bike", {0, 0.5f, 0}, {1, 1, 2}, 100.0f);
    GameObject* rider = GameObject::Create("rider", bike->transform());
    rider->transform()->SetLocalPosition({0, 2, 0});
    std::vector<Rigidbody*> limbs;
    for (int i = 0; i < 3; ++i) {
        GameObject* limb = GameObject::Create("limb", rider->transform());
        limb->transform()->SetLocalPosition({0, 0.5f * i, 0});
        auto* capsule = limb->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.15f);
        capsule->SetHeight(0.5f);
        capsule->SetIsTrigger(true);
        auto* rb = limb->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        limbs.push_back(rb);
    }
    for (int i = 1; i < 3; ++i) {
        auto* joint = limbs[i]->gameObject()->AddComponent<HingeJoint>();
        joint->SetConnectedBody(limbs[i - 1]);
        joint->SetAnchor({0, -0.25f, 0});
    }
    Steps(30);
    EXPECT_NEAR(limbs[2]->position().y, 3.5f, 0.01f);  // riding, held by the hierarchy

    rider->transform()->SetParent(nullptr);
    for (Rigidbody* rb : limbs) {
        rb->SetVelocity(Vector3::zero());
        rb->SetIsKinematic(false);
        rb->GetComponent<Collider>()->SetIsTrigger(false);
    }
    Steps(150);
    for (Rigidbody* rb : limbs) {
        EXPECT_LT(rb->position().y, 2.5f);   // fell...
        EXPECT_GT(rb->position().y, 0.05f);  // ...onto the ground or the bike, not through
        EXPECT_FALSE(rb->GetComponent<Collider>()->isTrigger());
    }
    EXPECT_EQ(physics.jointCount(), 2);

    rider->transform()->SetParent(bike->transform());
    rider->transform()->SetLocalPosition({0, 2, 0});
    for (Rigidbody* rb : limbs) {
        rb->SetIsKinematic(true);
        rb->GetComponent<Collider>()->SetIsTrigger(true);
    }
    for (int i = 0; i < 3; ++i) {
        limbs[static_cast<std::size_t>(i)]->transform()->SetLocalPosition({0, 0.5f * i, 0});
        limbs[static_cast<std::size_t>(i)]->transform()->SetLocalRotation(Quaternion::identity());
    }
    Steps(5);
    EXPECT_NEAR(limbs[2]->position().y, 3.5f, 0.01f);
    EXPECT_NEAR(bike->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
