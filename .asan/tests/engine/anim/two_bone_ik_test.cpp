/*
 * Checks the two-bone IK solver on a small leg, both through Apply, which turns real transforms,
 * and through Solve, which works from lengths and positions. The tests cover reachable targets,
 * targets too far or too near, and the hint that picks the bend side. Bone lengths are measured
 * after the solves, because a correct one only rotates joints and does not stretch them.
 */
#include <gtest/gtest.h>

#include "engine/anim/two_bone_ik.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A leg: upper 0.5 m, lower 0.45 m, hanging straight down from a parent that may be moved.
struct Chain : ::testing::Test {
    World world;
    Transform* parent = GameObject::Create("Parent")->transform();
    Transform* upper = GameObject::Create("Upper", parent)->transform();
    Transform* middle = GameObject::Create("Middle", upper)->transform();
    Transform* end = GameObject::Create("End", middle)->transform();
    static constexpr float kUpper = 0.5f, kLower = 0.45f;

    Chain() {
        // Only the middle and end are offset, so the upper joint coincides with the parent and
        // sits at the world origin until a test moves the parent.
        middle->SetLocalPosition({0, -kUpper, 0});
        end->SetLocalPosition({0, -kLower, 0});
    }
    void ExpectLengthsKept() {
        EXPECT_NEAR((middle->position() - upper->position()).magnitude(), kUpper, 1e-5f);
        EXPECT_NEAR((end->position() - middle->position()).magnitude(), kLower, 1e-5f);
    }
    // Positive when the knee sits on the `side` of the root-to-end line.
    float BendSide(Vector3 side) {
        Vector3 line = end->position() - upper->position();
        return Vector3::Dot(Vector3::ProjectOnPlane(middle->position() - upper->position(), line),
                            side);
    }
};

TEST_F(Chain, ReachesReachableTargetsWithinAMillimetre) {
    // Distances from the root lie between the chain's limits of 0.05 m (0.5 - 0.45) and 0.95 m
    // (0.5 + 0.45). The hardest are about 0.94, nearly straight, and 0.11, nearly folded.
    const Vector3 targets[] = {{0.3f, -0.5f, 0.2f}, {0, -0.2f, 0.4f},  {-0.4f, 0.1f, 0.1f},
                               {0.05f, -0.94f, 0},  {0, -0.1f, 0.05f}, {0.2f, 0.6f, -0.3f}};
    // Under a moved and turned parent too: the solve works in world space.
    for (bool turned : {false, true}) {
        parent->SetPosition(turned ? Vector3(3, 1, -2) : Vector3::zero());
        parent->SetRotation(turned ? Quaternion::Euler(20, 150, -35) : Quaternion::identity());
        for (Vector3 local : targets) {
            // Each target starts from the straight leg, so no result depends on the one before.
            upper->SetLocalRotation(Quaternion::identity());
            middle->SetLocalRotation(Quaternion::identity());
            const Vector3 target = parent->TransformPoint(local);
            const Vector3 knee = parent->TransformDirection(Vector3::forward());
            ASSERT_TRUE(TwoBoneIK::Apply(*upper, *middle, *end, target, knee));
            EXPECT_LT((end->position() - target).magnitude(), 1e-3f)
                << "target " << local.x << "," << local.y << "," << local.z << " turned " << turned;
            ExpectLengthsKept();
            EXPECT_GT(BendSide(knee), 0) << "knee on the hint's side";
            // Solving again from the solved pose changes nothing.
            const Vector3 kneeBefore = middle->position();
            TwoBoneIK::Apply(*upper, *middle, *end, target, knee);
            EXPECT_LT((middle->position() - kneeBefore).magnitude(), 1e-4f);
        }
    }
}

TEST_F(Chain, PointsStraightAtATargetOutOfReach) {
    const Vector3 target{0, -3, 2};
    TwoBoneIK::Apply(*upper, *middle, *end, target, Vector3::forward());
    // The upper joint is at the origin, so the positions below also serve as directions from the
    // root. The target is about 3.6 m away against a reach of 0.95 m.
    const Vector3 dir = target.normalized();
    EXPECT_LT(Vector3::Angle(middle->position(), dir), 0.05f);
    EXPECT_LT(Vector3::Angle(end->position(), dir), 0.05f);
    EXPECT_NEAR(end->position().magnitude(), kUpper + kLower, 1e-4f);
    ExpectLengthsKept();
    EXPECT_FALSE(
        TwoBoneIK::Solve(Vector3::zero(), kUpper, kLower, target, Vector3::forward()).reached);
}

TEST_F(Chain, HintChoosesTheSideTheKneeBendsTo) {
    const Vector3 target{0, -0.6f, 0};        // straight below: either side would do
    for (float side : {1.0f, -1.0f, 1.0f}) {  // flips back and forth from a bent pose
        TwoBoneIK::Apply(*upper, *middle, *end, target, Vector3::forward() * side);
        EXPECT_LT((end->position() - target).magnitude(), 1e-3f);
        // With 0.6 m between root and end, the triangle puts the knee about 0.37 m off the line,
        // so 0.1 m shows a clear bend.
        EXPECT_GT(middle->position().z * side, 0.1f) << "side " << side;
        EXPECT_NEAR(middle->position().x, 0, 1e-4f);
        ExpectLengthsKept();
    }
    // A hint along the target line gives no side; the solve still bends somewhere sensible.
    TwoBoneIK::Apply(*upper, *middle, *end, target, Vector3::down());
    EXPECT_LT((end->position() - target).magnitude(), 1e-3f);
    ExpectLengthsKept();
}

TEST_F(Chain, TargetInsideTheInnerReachFoldsWithoutBreaking) {
    const Vector3 target{0, -0.01f, 0.01f};
    // True although the end cannot get to a target 0.014 m from the root, so Apply's result does
    // not mean the target was reached.
    ASSERT_TRUE(TwoBoneIK::Apply(*upper, *middle, *end, target, Vector3::forward()));
    EXPECT_TRUE(middle->position().isFinite());
    EXPECT_TRUE(end->position().isFinite());
    ExpectLengthsKept();
    EXPECT_NEAR(end->position().magnitude(), kUpper - kLower, 1e-3f);
    // A target exactly on the root joint gives no direction to aim along, and Apply reports that
    // with false.
    EXPECT_FALSE(TwoBoneIK::Apply(*upper, *middle, *end, upper->position(), Vector3::forward()));
}

}  // namespace
