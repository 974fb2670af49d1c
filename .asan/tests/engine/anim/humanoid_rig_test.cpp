/*
 * Builds a humanoid rig in code and checks its bone layout, the limb and look-at IK laid over its
 * animation, and the controller states behind starting, riding, stunts and finishes. The fixture
 * attaches a Steering component whose IK callback reads the animator's curve values and hands them
 * back as goal weights. Tests set animator parameters, step the world, then compare the current
 * state, the curve weights and the distance of hands and feet from fixed goals. A weight of 1 puts
 * a limb on its goal and 0 leaves it to the pose, so weights and distances check each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator_ik_receiver.h"
#include "engine/anim/humanoid_rider_controller.h"
#include "engine/anim/humanoid_rig.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace anim_test;
using B = HumanBodyBones;

namespace {

// Steers the rig as a rider pose does: limb goals at fixed points weighted by the animator's
// curves, and a look-at.
struct Steering : Behaviour, AnimatorIKReceiver {
    // Has to be set before the first IK pass, because the callback uses it without a null check;
    // the fixture's constructor does so.
    Animator* animator = nullptr;
    // Indexed by the numeric value of AvatarIKGoal: left foot, right foot, left hand, right hand.
    Vector3 goals[kIKGoalCount];
    bool useCurves = true;
    float weight = 1;  // when not using the curves
    bool look = false;
    Vector3 lookAt;
    float lookWeight = 0;
    int calls = 0;

    void OnAnimatorIK(int) override {
        ++calls;
        // Same order as AvatarIKGoal, since one index picks the curve, the goal and the target
        // position.
        static const char* curves[] = {"LeftFootIk", "RightFootIk", "LeftHandIk", "RightHandIk"};
        for (std::size_t g = 0; g < kIKGoalCount; ++g) {
            const auto goal = static_cast<AvatarIKGoal>(g);
            const float w = useCurves ? animator->GetFloat(curves[g]) : weight;
            // Repeated in each pass because a goal's weight lasts for one pass only; once this
            // component is disabled it reads 0 again.
            animator->SetIKPositionWeight(goal, w);
            animator->SetIKPosition(goal, goals[g]);
        }
        if (look) {
            animator->SetLookAtPosition(lookAt);
            // Only the first weight varies between tests. With the other four fixed like this, a
            // first weight of 1 turns the head to within 0.05 degrees of the target.
            animator->SetLookAtWeight(lookWeight, 0, 1, 0, 0);
        }
    }
};

struct RigFixture : AnimFixture {
    // Declared before steering, whose initializer adds a component to this rig's root.
    HumanoidRig rig = BuildHumanoidRig(nullptr, {});
    Steering* steering = rig.root->AddComponent<Steering>();

    RigFixture() {
        steering->animator = rig.animator;
        // Pegs and bar grips where a seated rider reaches them.
        steering->goals[0] = {-0.2f, 0.35f, 0.15f};
        steering->goals[1] = {0.2f, 0.35f, 0.15f};
        steering->goals[2] = {-0.25f, 1.1f, 0.45f};
        steering->goals[3] = {0.25f, 1.1f, 0.45f};
    }
    // World-space distance from the bone at the end of a limb to its goal. The bone table follows
    // the goal order, so one index serves both arrays.
    float Miss(AvatarIKGoal g) {
        const B end[] = {B::LeftFoot, B::RightFoot, B::LeftHand, B::RightHand};
        const auto i = static_cast<std::size_t>(g);
        return (rig.bone(end[i])->position() - steering->goals[i]).magnitude();
    }
    float Weight(const char* curve) { return rig.animator->GetFloat(curve); }
};

TEST(HumanoidRig, BuildsANamedSkeletonOfHumanProportions) {
    World world;
    for (float height : {1.75f, 1.5f}) {
        HumanoidRigOptions options;
        options.height = height;
        options.name = "Rider";
        HumanoidRig rig = BuildHumanoidRig(nullptr, options);
        // Expected heights are written for a 1.75 m body and scaled. At 1.5 m the factor is about
        // 0.857, which puts the hips near 0.814 m.
        const float s = height / 1.75f;
        EXPECT_NEAR(rig.hips->position().y, 0.95f * s, 1e-5f);
        EXPECT_NEAR(rig.head->position().y, 1.57f * s, 1e-5f);
        EXPECT_NEAR(rig.leftFoot->position().y, 0.08f * s, 1e-5f);
        EXPECT_LT(rig.leftHand->position().x, 0);  // left is -X
        EXPECT_EQ(rig.leftHand->position().x, -rig.rightHand->position().x);
        EXPECT_GT(rig.leftHand->position().y, rig.leftLowerLeg->position().y);  // hands above knees
        for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
            const auto b = static_cast<B>(i);
            // Asserts rather than expects, because the next check dereferences the bone.
            ASSERT_NE(rig.bone(b), nullptr);
            EXPECT_EQ(rig.bone(b)->name(), HumanoidBoneName(b));
            // The path from the root, the rig's own lookup and the animator's mapping must all
            // lead to the same transform.
            EXPECT_EQ(rig.root->transform()->Find(HumanoidBonePath(b)), rig.bone(b));
            EXPECT_EQ(rig.animator->GetBoneTransform(b), rig.bone(b));
        }
        EXPECT_TRUE(rig.animator->isHuman());
        EXPECT_EQ(rig.root->name(), "Rider");
    }
}

TEST_F(RigFixture, RidingKeepsHandsAndFeetOnTheirGoals) {
    Run(0.5f);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
    for (std::size_t g = 0; g < kIKGoalCount; ++g)
        EXPECT_LT(Miss(static_cast<AvatarIKGoal>(g)), 1e-3f) << "goal " << g;
    EXPECT_GT(steering->calls, 0);
}

TEST_F(RigFixture, GoalsLastOnePassAndDoNotFeedOnThemselves) {
    // A still pose, so any change from frame to frame would come from the IK itself.
    auto still = std::make_shared<AnimatorController>();
    // A state with no clip leaves the skeleton in its rest pose, where the left hand is at (-0.18,
    // 0.88, 0).
    still->AddState("Still", nullptr);
    rig.animator->SetController(still);
    steering->useCurves = false;
    // The hand's rest position is about 0.51 m from its goal, so half weight should leave a gap of
    // about 0.25 m, far above the 0.05 m asked for below.
    steering->weight = 0.5f;
    world.Frame(0.02f);
    const Vector3 first = rig.leftHand->position();
    // If a pass began from the last solved pose instead of the animated one, each frame would
    // halve the gap again, and ten frames would shrink 0.25 m to under a millimetre.
    for (int i = 0; i < 10; ++i)
        world.Frame(0.02f);
    EXPECT_LT((rig.leftHand->position() - first).magnitude(), 1e-5f);
    // Half-way between the rest pose and the goal, not on it.
    EXPECT_GT(Miss(AvatarIKGoal::LeftHand), 0.05f);
    // Without the steering the limbs fall back to the pose and the weights read 0.
    steering->SetEnabled(false);
    world.Frame(0.02f);
    // Compared exactly: no trace of the earlier IK may remain in the pose.
    EXPECT_EQ(rig.leftHand->position(), Vector3(-0.18f, 0.88f, 0));
    EXPECT_FLOAT_EQ(rig.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
}

TEST_F(RigFixture, LookAtWeightZeroLeavesTheHeadOneTurnsItOntoTheTarget) {
    steering->look = true;
    Run(0.5f);
    // Well off to one side, about 59 degrees from straight ahead (1.0 across against 0.6 forward),
    // so an ignored look-at could not pass by chance.
    const Vector3 target = rig.head->position() + Vector3(1.0f, 0.2f, 0.6f);
    steering->lookAt = target;
    steering->lookWeight = 0;
    world.Frame(0.02f);
    const Quaternion animated = rig.head->rotation();
    steering->look = false;  // the same frame's pose with no look-at at all
    // A frame of zero length evaluates the pose again without advancing the clip, so the two head
    // rotations can be compared exactly.
    world.Frame(0);
    EXPECT_EQ(rig.head->rotation(), animated);

    steering->look = true;
    steering->lookWeight = 1;
    world.Frame(0);
    // Measured from the head's position after the frame, since that is where the aim starts.
    const Vector3 wanted = target - rig.head->position();
    EXPECT_LT(Vector3::Angle(rig.head->forward(), wanted), 0.05f);
}

TEST_F(RigFixture, StartAnimationHandsOverToRidingAndSaysWhenSeated) {
    int seated = 0;
    rig.animator->AddEventHandler("EnableJoint", [&] { ++seated; });
    rig.animator->SetBool("playStartAnim", true);
    world.Frame(0.02f);
    EXPECT_EQ(CurrentState(*rig.animator), "Start");
    EXPECT_FLOAT_EQ(Weight("RightHandIk"), 0);  // waving
    EXPECT_FLOAT_EQ(Weight("LeftHandIk"), 1);
    EXPECT_FLOAT_EQ(Weight("HeadIk"), 0);
    // Together with the frame above this is about 1.92 s into the start animation. The event must
    // still be pending here and must have fired exactly once by about 2.42 s.
    Run(1.9f);
    EXPECT_EQ(seated, 0);
    Run(0.5f);
    EXPECT_EQ(seated, 1);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
    for (const char* w : {"LeftFootIk", "RightFootIk", "LeftHandIk", "RightHandIk", "HeadIk"})
        EXPECT_FLOAT_EQ(Weight(w), 1) << w;
    for (std::size_t g = 0; g < kIKGoalCount; ++g)
        EXPECT_LT(Miss(static_cast<AvatarIKGoal>(g)), 1e-3f) << "goal " << g;
}

TEST_F(RigFixture, StuntCurvesReleaseTheLimbsItFreesAndGiveThemBack) {
    Run(0.2f);
    rig.animator->SetInteger("stunt", 3);  // both feet off
    // Long enough to be past the blend into the stunt but still inside its clip, so the foot
    // curves read exactly 0.
    Run(0.7f);
    EXPECT_EQ(CurrentState(*rig.animator), "Stunt3");
    EXPECT_FLOAT_EQ(Weight("LeftFootIk"), 0);
    EXPECT_FLOAT_EQ(Weight("RightFootIk"), 0);
    EXPECT_FLOAT_EQ(Weight("LeftHandIk"), 1);
    EXPECT_GT(Miss(AvatarIKGoal::LeftFoot), 0.1f);  // the foot really left its peg
    EXPECT_LT(Miss(AvatarIKGoal::LeftHand), 1e-3f);
    Run(1.5f);
    // Played once; it holds the riding pose while the value stays.
    EXPECT_EQ(CurrentState(*rig.animator), "Stunt3Done");
    EXPECT_FLOAT_EQ(Weight("LeftFootIk"), 1);
    EXPECT_LT(Miss(AvatarIKGoal::LeftFoot), 1e-3f);
    // Clearing the value lets the finished stunt go back to Ride; the 0.4 s leaves time for the
    // transition.
    rig.animator->SetInteger("stunt", 0);
    Run(0.4f);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
    rig.animator->SetInteger("stunt", 8);  // a number with no stunt clip rides on
    Run(0.4f);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
}

TEST_F(RigFixture, StuntCutShortBlendsBackToRiding) {
    Run(0.2f);
    rig.animator->SetInteger("stunt", 2);
    Run(0.5f);
    EXPECT_EQ(CurrentState(*rig.animator), "Stunt2");
    EXPECT_FLOAT_EQ(Weight("RightHandIk"), 0);
    // Cleared while the clip is still running. The hand's weight has to return to exactly 1, not
    // stay where the stunt had put it.
    rig.animator->SetInteger("stunt", 0);
    Run(0.5f);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
    EXPECT_FLOAT_EQ(Weight("RightHandIk"), 1);
}

// Goal rotations and bend hints, set from outside OnAnimatorIK: they hold for the next pass.
TEST_F(RigFixture, HintsChooseTheElbowSideAndRotationGoalsTurnTheHand) {
    auto still = std::make_shared<AnimatorController>();
    still->AddState("Still", nullptr);
    rig.animator->SetController(still);
    // Left enabled, the callback would overwrite this hand's goal and weight during the pass.
    steering->SetEnabled(false);
    const Vector3 grip{-0.3f, 1.2f, 0.3f};
    const Quaternion palm = Quaternion::Euler(0, 0, 90);
    // The goals are set again for each side because they last one pass. The hint sits at y 1.6 for
    // side 1 and 1.0 for side -1, above and below the grip at 1.2.
    for (float side : {1.0f, -1.0f}) {
        rig.animator->SetIKPosition(AvatarIKGoal::LeftHand, grip);
        rig.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        rig.animator->SetIKRotation(AvatarIKGoal::LeftHand, palm);
        rig.animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
        // Elbow up or elbow down.
        rig.animator->SetIKHintPosition(AvatarIKHint::LeftElbow,
                                        {-0.25f, 1.3f + 0.3f * side, 0.15f});
        rig.animator->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1);
        world.Frame(0.02f);
        EXPECT_LT((rig.leftHand->position() - grip).magnitude(), 1e-3f);
        EXPECT_EQ(rig.leftHand->rotation(), palm);
        const Vector3 shoulder = rig.leftUpperArm->position();
        const Vector3 line = grip - shoulder;
        // Removing the part along the shoulder-to-grip line leaves only how far the elbow sticks
        // out sideways.
        const Vector3 elbow =
            Vector3::ProjectOnPlane(rig.leftLowerArm->position() - shoulder, line);
        const Vector3 up = Vector3::ProjectOnPlane(Vector3::up(), line).normalized();
        // Multiplying by side lets one check serve both directions: the elbow must be over 5 cm
        // off the line, towards the hint.
        EXPECT_GT(Vector3::Dot(elbow, up) * side, 0.05f) << "side " << side;
    }
}

// One row: the two parameters to set, then the state and left-hand weight expected once the blend
// is over.
struct FinishCase {
    int defeat, celebrate;
    const char* state;
    float handWeight;
};

TEST_F(RigFixture, FinishPosesComeFromAnyStateAndDefeatWins) {
    const FinishCase cases[] = {{0, 1, "Celebrate1", 0},
                                {0, 2, "Celebrate2", 1},
                                {0, 5, "Celebrate5", 0},
                                {2, 0, "Defeat2", 0},
                                {3, 3, "Defeat3", 0}};
    for (const FinishCase& c : cases) {
        // Both are cleared before Ride is forced; otherwise the previous row's value would pull
        // the animator out of Ride again.
        rig.animator->SetInteger("defeat", 0);
        rig.animator->SetInteger("celebrate", 0);
        rig.animator->Play("Ride", 0, 0);
        world.Frame(0.02f);
        rig.animator->SetInteger("defeat", c.defeat);
        rig.animator->SetInteger("celebrate", c.celebrate);
        Run(0.6f);
        EXPECT_EQ(CurrentState(*rig.animator), c.state);
        EXPECT_FLOAT_EQ(Weight("LeftHandIk"), c.handWeight) << c.state;
    }
    // Standing celebrations free every limb.
    rig.animator->SetInteger("defeat", 0);
    // The last row left defeat at 3, which would win over this value, hence the reset above. Ride
    // is not replayed, so this goes straight from a defeat pose to a celebration.
    rig.animator->SetInteger("celebrate", 4);
    Run(0.6f);
    EXPECT_EQ(CurrentState(*rig.animator), "Celebrate4");
    for (const char* w : {"LeftFootIk", "RightFootIk", "LeftHandIk", "RightHandIk", "HeadIk"})
        EXPECT_FLOAT_EQ(Weight(w), 0) << w;
}

TEST_F(RigFixture, EnablingTheAnimatorAgainReplaysTheStartWhenAsked) {
    Run(0.3f);
    EXPECT_EQ(CurrentState(*rig.animator), "Ride");
    rig.animator->SetEnabled(false);  // ragdoll
    rig.animator->SetEnabled(true);   // reset on respawn
    // Set after enabling but before the next frame, so the restarted state machine sees it when it
    // first picks a state.
    rig.animator->SetBool("playStartAnim", true);
    world.Frame(0.02f);
    EXPECT_EQ(CurrentState(*rig.animator), "Start");
}

}  // namespace
