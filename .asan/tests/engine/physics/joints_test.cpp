// Joints: the hinge spring, configurable drives, fixed joints, anchors and lost bodies.
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct HingeCase {
    const char* name;
    float target;  // degrees
    float kick;    // initial angular velocity about the axis
};

class HingeSpringTest : public PhysicsTest, public ::testing::WithParamInterface<HingeCase> {};

// A 1 m bar hinged to the world at its left end, turning about world Z.
TEST_P(HingeSpringTest, TheSpringPullsTheBarToItsTarget) {
    GameObject* bar = Box("bar", {0.5f, 0, 0}, {1, 0.2f, 0.2f}, 1.0f);
    auto* rb = bar->GetComponent<Rigidbody>();
    // Gravity would hold the bar off its target, so only the spring and the kick act here.
    rb->SetUseGravity(false);
    auto* hinge = bar->AddComponent<HingeJoint>();
    // In the bar's own space: its centre is at x = 0.5, so the left end at -0.5 puts the pivot on
    // the world origin.
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseSpring(true);
    hinge->SetSpring({50, 5, GetParam().target});
    rb->SetAngularVelocity({0, 0, GetParam().kick});
    // 150 frames of 0.02 s are 3 s, time for the swing to die out; the last check, on angular
    // velocity, tells a resting bar from one passing through the target.
    Steps(150);
    EXPECT_EQ(physics.jointCount(), 1);
    EXPECT_NEAR(hinge->angle(), GetParam().target, 2.0f);
    const Quaternion expected = Quaternion::AngleAxis(GetParam().target, {0, 0, 1});
    EXPECT_LT(Quaternion::Angle(bar->transform()->rotation(), expected), 2.0f);
    EXPECT_TRUE(Near(bar->transform()->TransformPoint({-0.5f, 0, 0}), Vector3::zero(), 0.01f));
    EXPECT_TRUE(Near(hinge->connectedAnchor(), Vector3::zero(), 1e-5f));  // configured
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.1f);
}

// back_to_rest starts on its target, so without the kick of 4 it would pass with no spring at all;
// up starts still, and down is pushed towards its target.
INSTANTIATE_TEST_SUITE_P(Targets, HingeSpringTest,
                         ::testing::Values(HingeCase{"back_to_rest", 0, 4}, HingeCase{"up", 30, 0},
                                           HingeCase{"down", -45, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 1 m rod hinged at one end to a kinematic base swings down and keeps its end on the pivot.
TEST_F(PhysicsTest, AHingeWithoutSpringSwingsAboutItsAnchorUnderGravity) {
    GameObject* base = Box("base", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    base->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* rod = Box("rod", {0.5f, 5, 0}, {1, 0.1f, 0.1f}, 1.0f);
    auto* hinge = rod->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(base->GetComponent<Rigidbody>());
    // The rod's centre at x = 0.5 less half its length gives (0, 5, 0), the centre of the
    // kinematic base and the point the loop holds the end to.
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 0, 1});
    float lowest = 5;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const Vector3 end = rod->transform()->TransformPoint({-0.5f, 0, 0});
        lowest = std::min(lowest, rod->transform()->position().y);
        ASSERT_TRUE(Near(end, {0, 5, 0}, 0.01f)) << "step " << i;
        ASSERT_NEAR(rod->transform()->position().z, 0.0f, 1e-3f);
    }
    // The rod's centre is 0.5 m from the pivot, so it can sink no lower than 4.5; under 4.6 means
    // it turned at least about 53 degrees below level.
    EXPECT_LT(lowest, 4.6f);  // it swung down
    // Turning +X towards -Y about +Z is negative, as Quaternion::AngleAxis counts it.
    EXPECT_LT(hinge->angle(), -30.0f);
}

TEST_F(PhysicsTest, MovingTheConnectedAnchorDragsTheBody) {
    GameObject* base = Box("bike", {0, 0, 0}, {1, 0.2f, 1}, 10.0f);
    base->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* rider = Box("rider", {0, 1, 0}, {0.3f, 0.6f, 0.3f}, 1.0f);
    rider->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* hinge = rider->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(base->GetComponent<Rigidbody>());
    hinge->SetUseSpring(true);
    hinge->SetSpring({500, 12, 0});
    Steps(2);
    // No connected anchor was given, so the joint took it from the starting pose: the rider's
    // origin seen from the base, 1 m up.
    EXPECT_TRUE(Near(hinge->connectedAnchor(), {0, 1, 0}, 1e-5f));
    for (int i = 0; i < 50; ++i) {
        // Setting the anchor by hand ends the automatic one. The point climbs 1 cm a pass, up to 1
        // + 0.01 * 49 = 1.49, and no settling frames follow, so the rider may trail by two such
        // moves at most.
        hinge->SetConnectedAnchor({0, 1.0f + 0.01f * i, 0});
        Steps(1);
    }
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
    EXPECT_TRUE(Near(rider->transform()->position(), {0, 1.49f, 0}, 0.02f));
}

struct DriveCase {
    const char* name;
    bool worldSpace;
    Vector3 expected;
};

class DriveTest : public PhysicsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTest, LinearDrivesPullTheAnchorToTheTarget) {
    GameObject* hip = Box("hip", {0, 0, 0}, {0.4f, 0.4f, 0.4f}, 1.0f);
    hip->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local +X is world -Z
    hip->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* joint = hip->AddComponent<ConfigurableJoint>();
    joint->SetConfiguredInWorldSpace(GetParam().worldSpace);
    const JointDrive drive{200, 30};
    joint->SetXDrive(drive);
    joint->SetYDrive(drive);
    joint->SetZDrive(drive);
    joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    joint->SetTargetPosition({1, 0, 0});
    Steps(150);
    EXPECT_TRUE(Near(hip->transform()->position(), GetParam().expected, 0.02f)) << GetParam().name;
    EXPECT_LT(Quaternion::Angle(hip->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
    // Lock X: the drive can no longer move it along the joint's X.
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    // Locked means no offset from where the joint was set up, not staying put: the hip sits 1 m
    // out and has to come back to the origin against a drive that still asks for 1.
    Steps(100);
    EXPECT_TRUE(Near(hip->transform()->position(), Vector3::zero(), 0.02f));
}

// The target of 1 along X is read in the hip's frame for local, where the 90 degree turn makes it
// world -Z, and in world axes for world.
INSTANTIATE_TEST_SUITE_P(Spaces, DriveTest,
                         ::testing::Values(DriveCase{"local", false, {0, 0, -1}},
                                           DriveCase{"world", true, {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AFixedJointHoldsTwoBodiesTogether) {
    GameObject* a = Box("a", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    GameObject* b = Box("b", {1, 10, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    b->AddComponent<FixedJoint>()->SetConnectedBody(a->GetComponent<Rigidbody>());
    // Each body gets a different push and the joint has to share both. A rigid pair of mass 2
    // given an impulse of 5 drifts at about 2.5 m/s, near 2 m in 40 frames; the last check asks
    // for 0.5.
    a->GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse);
    b->GetComponent<Rigidbody>()->AddTorque({3, 0, 0}, ForceMode::Impulse);
    Steps(40);
    EXPECT_NEAR(Vector3::Distance(a->transform()->position(), b->transform()->position()), 1.0f,
                0.01f);
    EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), b->transform()->rotation()), 1.0f);
    EXPECT_GT(a->transform()->position().z, 0.5f);
}

TEST_F(PhysicsTest, AJointWhoseConnectedBodyIsGoneLetsGo) {
    GameObject* base = Box("base", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    base->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* bob = Box("bob", {0, 4, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    bob->AddComponent<FixedJoint>()->SetConnectedBody(base->GetComponent<Rigidbody>());
    Steps(10);
    EXPECT_EQ(physics.jointCount(), 1);
    EXPECT_NEAR(bob->transform()->position().y, 4.0f, 0.01f);
    base->SetActive(false);
    Steps(10);
    // Deactivating the connected body takes the joint out of the physics world, though its
    // component stays on bob. Free fall over 0.2 s is about 0.2 m, enough to pass 3.9 from 4.
    EXPECT_EQ(physics.jointCount(), 0);
    EXPECT_LT(bob->transform()->position().y, 3.9f);
    base->SetActive(true);  // back: it holds again from where it is
    Steps(1);
    EXPECT_EQ(physics.jointCount(), 1);
    // Unlike deactivation this is final: the joint component outlives the base, and its connected
    // body reads as null.
    Destroy(base);
    Steps(10);
    EXPECT_EQ(physics.jointCount(), 0);
    EXPECT_EQ(bob->GetComponent<FixedJoint>()->connectedBody(), nullptr);
}

}  // namespace
}  // namespace physics_test
