/*
 * Drives animators frame by frame through a world and checks which state is current, how far it
 * has run and what it wrote to the child object. The first frame after an animator is made, or
 * after a Play, enters the state without advancing it, so N frames reach (N - 1) * kDt seconds;
 * most expected numbers rest on that. Clips that slide the child along x make its position a
 * direct reading of clip time or blend weight. Further tests cover layers, events, behaviours,
 * binding and the animation system's own count of animators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/anim_fixture.h"

using namespace anim_test;
using Mode = AnimatorConditionMode;

namespace {

// Frame length that is exact in binary, so times land on the keys.
constexpr float kDt = 0.125f;

// The clip lasts 1 s and slides from 0 to 1, so x and normalized time are the same number.
TEST_F(AnimFixture, ExitTimeWaitsForTheEndOfAClipThatDoesNotLoop) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", SlideClip("a", 1, 0, 1));
    ctrl->AddState("B", SlideClip("b", 1, 5, 5));
    ctrl->AddTransition("A", "B").ExitTime(1);
    Rigged r = MakeAnimated(ctrl);
    for (int i = 0; i < 8; ++i)
        world.Frame(kDt);  // entered at 0, advanced to 0.875
    EXPECT_EQ(CurrentState(*r.animator), "A");
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.875f);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0.875f);
    // The ninth frame reaches 1.0. The transition has no duration, so B is current and has already
    // posed the child within the same frame.
    world.Frame(kDt);
    EXPECT_EQ(CurrentState(*r.animator), "B");
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 5);
}

// Both the condition and the exit time must hold. The flag is set early, at 0.125, so that only
// the exit time can be what holds the transition back.
TEST_F(AnimFixture, ExitTimeBelowOneOnALoopWaitsForThatPointOfTheLoop) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddBool("go");
    ctrl->AddState("A", SlideClip("a", 1, 0, 1, WrapMode::Loop));
    ctrl->AddState("B", nullptr);
    ctrl->AddTransition("A", "B").ExitTime(0.5f).When(Mode::If, "go");
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    world.Frame(kDt);  // 0.125
    r.animator->SetBool("go", true);
    world.Frame(kDt);
    world.Frame(kDt);  // 0.375: conditions hold, exit time not yet
    EXPECT_EQ(CurrentState(*r.animator), "A");
    // Landing exactly on the exit time counts as reaching it.
    world.Frame(kDt);  // 0.5
    EXPECT_EQ(CurrentState(*r.animator), "B");
}

TEST_F(AnimFixture, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsOwn) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddBool("hit");
    ctrl->AddTrigger("again");
    ctrl->AddState("A", nullptr);
    ctrl->AddState("B", nullptr);
    ctrl->AddState("Hit", SlideClip("hit", 1, 0, 1, WrapMode::Loop));
    ctrl->AddAnyStateTransition("Hit").When(Mode::If, "hit");
    // A second any-state transition that may restart its state.
    ctrl->AddAnyStateTransition("Hit").When(Mode::If, "again").CanTransitionToSelf(true);
    Rigged r = MakeAnimated(ctrl);
    for (const char* from : {"A", "B"}) {
        // Cleared before Play, or the any-state transition could leave the state again before the
        // check below sees it. On the second lap this also gets the animator out of Hit.
        r.animator->SetBool("hit", false);
        r.animator->Play(from, 0, 0);
        world.Frame(kDt);
        // An assertion that stops the test, since the check for Hit means nothing unless the
        // animator started from the named state.
        ASSERT_EQ(CurrentState(*r.animator), from);
        r.animator->SetBool("hit", true);
        world.Frame(kDt);
        EXPECT_EQ(CurrentState(*r.animator), "Hit") << "from " << from;
    }
    // Hit was entered at 0 by the last frame of the loop above, so three more frames give 0.375. A
    // restart on each frame would leave the time at 0.
    for (int i = 0; i < 3; ++i)
        world.Frame(kDt);
    // The condition still holds, yet the state kept running.
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.375f);
    // The flag is still set, but its transition may not re-enter Hit, so the one with the trigger
    // is taken. Without a restart this frame would read 0.5.
    r.animator->SetTrigger("again");
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

// A rests at 0 and B at 1, so the child's x is simply the weight of B.
TEST_F(AnimFixture, TimedTransitionCrossFadesLinearly) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("go");
    ctrl->AddState("A", SlideClip("a", 1, 0, 0, WrapMode::Loop));
    ctrl->AddState("B", SlideClip("b", 1, 1, 1, WrapMode::Loop));
    ctrl->AddTransition("A", "B").When(Mode::If, "go").Duration(1);
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    r.animator->SetTrigger("go");
    // The frame that takes the transition starts it at weight 0; A stays the current state and B
    // is reported as the next one.
    world.Frame(kDt);  // the blend starts
    EXPECT_TRUE(r.animator->IsInTransition());
    EXPECT_TRUE(r.animator->GetNextAnimatorStateInfo().IsName("B"));
    // A state answers to its bare name, as above, and to its name with the layer in front.
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo().IsName("Base Layer.A"));
    // Four frames are 0.5 s of the 1 s blend, which gives an even mix.
    for (int i = 0; i < 4; ++i)
        world.Frame(kDt);
    EXPECT_NEAR(r.child->localPosition().x, 0.5f, 1e-5f);
    // Four more complete the second: the transition ends in that same frame and B becomes current.
    for (int i = 0; i < 4; ++i)
        world.Frame(kDt);
    EXPECT_FALSE(r.animator->IsInTransition());
    EXPECT_EQ(CurrentState(*r.animator), "B");
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 1);
}

TEST_F(AnimFixture, WhatTheCurrentStateDoesNotAnimateReturnsToItsBoundValue) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Moves", SlideClip("m", 1, 3, 3));
    ctrl->AddState("Still", nullptr);
    Rigged r = MakeAnimated(ctrl);
    // Done after the animator is made but before its first frame, and it is this pose, not the one
    // at creation, that has to come back.
    r.child->SetLocalPosition({0, 2, 0});
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 3);
    // Still has no clip, so nothing drives the child; it must go back to the bound pose and not
    // stay at 3.
    r.animator->Play("Still");
    world.Frame(kDt);
    EXPECT_EQ(r.child->localPosition(), Vector3(0, 2, 0));
}

// The clip covers 0 to 2 in 2 s, so x is the clip time in seconds, twice the normalized time.
TEST_F(AnimFixture, PlayStartsAtANormalizedTimeAndKeepsAStateThatAlreadyPlays) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Idle", nullptr);
    ctrl->AddState("A", SlideClip("a", 2, 0, 2));
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    r.animator->Play("A", 0, 0.5f);
    EXPECT_EQ(CurrentState(*r.animator), "Idle");  // takes effect at the next evaluation
    // Starts at half of 2 s, so x is 1; the frame that carries out Play does not advance.
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 1);
    world.Frame(kDt);
    // One frame has brought the clip to 1.125, and the next gives 1.25 because this call leaves
    // the time alone.
    r.animator->Play("A");  // already playing: no restart
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 1.25f);
    // An explicit time restarts even the state that is playing; here the layer is given as -1.
    r.animator->Play("A", -1, 0);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0);
}

TEST_F(AnimFixture, NegativeSpeedPlaysBackwardsThroughLoopsAndFiresEventsInReverse) {
    auto clip = SlideClip("a", 1, 0, 1, WrapMode::Loop);
    clip->AddEvent(0.25f, "a").AddEvent(0.75f, "b");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", clip);
    Rigged r = MakeAnimated(ctrl);
    std::string order;
    r.animator->AddEventHandler("a", [&] { order += 'a'; });
    r.animator->AddEventHandler("b", [&] { order += 'b'; });
    r.animator->SetSpeed(-1);
    world.Frame(kDt);  // enter at 0
    // The reported time goes below zero and is not wrapped, but the pose is: -0.125 shows the clip
    // at 0.875.
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, -0.125f);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0.875f);
    // Going down from 0 to -2 crosses b at -0.25, a at -0.75, b at -1.25 and a at -1.75.
    for (int i = 0; i < 15; ++i)
        world.Frame(kDt);  // down to -2
    EXPECT_EQ(order, "baba");
}

TEST_F(AnimFixture, SpeedParameterRunsAStateBackFromItsEnd) {
    // A panel that closes by playing its opening backwards from the end.
    auto clip = SlideClip("open", 0.5f, 0, 1);
    // Placed on the very first key, which a backward run reaches last.
    clip->AddEvent(0, "Closed");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddFloat("Speed", 1);
    ctrl->AddState("Open", clip).SetSpeedParameter("Speed");
    Rigged r = MakeAnimated(ctrl);
    int closed = 0;
    r.animator->AddEventHandler("Closed", [&] { ++closed; });
    r.animator->SetFloat("Speed", -1);
    // Asked for before the first frame, so the state is entered at its end and never at its start;
    // the event must not have fired by then.
    r.animator->Play("Open", 0, 1);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 1);
    EXPECT_EQ(closed, 0);
    // From 0.5 s, six frames back lead to -0.25 s, which is -0.5 normalized. The clip does not
    // loop, so the pose holds at 0, and the event fires once although time runs on past it.
    for (int i = 0; i < 6; ++i)
        world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_LT(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
}

TEST_F(AnimFixture, CrossFadeBlendsFromWhateverPlays) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", SlideClip("a", 2, 0, 0, WrapMode::Loop));
    ctrl->AddState("B", SlideClip("b", 1, 4, 4, WrapMode::Loop));
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    // The duration is a fraction of the current state's length, so this fade takes 0.5 s.
    r.animator->CrossFade("B", 0.25f);  // a quarter of A's 2 s
    world.Frame(kDt);
    // One step of 0.125 s into the 0.5 s fade gives B a quarter of the weight, and a quarter of 4
    // is 1.
    world.Frame(kDt);
    EXPECT_TRUE(r.animator->IsInTransition());
    EXPECT_NEAR(r.child->localPosition().x, 1, 1e-5f);
    // This duration is in seconds. A is now both the current state and the target of the new fade.
    r.animator->CrossFadeInFixedTime("A", 0.25f);  // interrupts: B weighs less, A stays current
    world.Frame(kDt);
    EXPECT_EQ(CurrentState(*r.animator), "A");
    EXPECT_TRUE(r.animator->GetNextAnimatorStateInfo().IsName("A"));
    // Twice the length of the fade, so what was left of B has gone and x is back at A's 0.
    Run(0.5f, kDt);
    EXPECT_FALSE(r.animator->IsInTransition());
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0);
}

// Writes one line per callback, such as "enter A", into a vector owned by the test. Several states
// can share that vector, so it also records the order between them.
struct Journal : StateMachineBehaviour {
    std::vector<std::string>* lines;
    explicit Journal(std::vector<std::string>* l) : lines(l) {}
    void Note(const char* what, const AnimatorStateInfo& info) {
        lines->push_back(std::string(what) + " " + *info.stateName);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { Note("enter", i); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { Note("update", i); }
    void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override { Note("exit", i); }
};

// Binding an animator allocates (its channels, its state behaviours): those of a scene are bound
// when it is built, so one switched on mid-ride does not, and still drives what is below it.
TEST_F(AnimFixture, AnimatorsOfASceneJustBuiltAreBoundBeforeTheyFirstEvaluate) {
    std::vector<std::string> lines;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", SlideClip("slide", 1, 0, 1)).AddBehaviour<Journal>(&lines);
    Rigged inactive{}, disabled{};
    // Both animators are switched off while the scene is still being built, so neither can have
    // been evaluated before the checks below.
    world.scenes().Register(1, "flags", [&] {
        inactive = MakeAnimated(ctrl);
        inactive.root->SetActive(false);
        disabled = MakeAnimated(ctrl);
        disabled.animator->SetEnabled(false);
    });
    world.scenes().LoadSceneNow(1);
    // A behaviour can be found only once the animator has its own instance of it, which shows that
    // binding took place.
    EXPECT_NE(inactive.animator->GetBehaviour<Journal>(), nullptr);
    EXPECT_NE(disabled.animator->GetBehaviour<Journal>(), nullptr);
    EXPECT_TRUE(lines.empty()) << "bound, not evaluated";
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(disabled.child->localPosition().x, 0) << "still until switched on";
    disabled.animator->SetEnabled(true);
    inactive.root->SetActive(true);
    // The first frame enters the state at 0 and the second advances it by one step; the clip moves
    // 1 unit in 1 s, so x equals kDt.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(disabled.child->localPosition().x, kDt);
    EXPECT_FLOAT_EQ(inactive.child->localPosition().x, kDt);
}

TEST_F(AnimFixture, StateBehavioursHearEnterUpdateAndExitAroundABlend) {
    std::vector<std::string> lines;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("go");
    ctrl->AddState("A", nullptr).AddBehaviour<Journal>(&lines);
    ctrl->AddState("B", nullptr).AddBehaviour<Journal>(&lines);
    // Not a multiple of the frame length: 0.125 s is still inside the blend and 0.25 s is past it,
    // so the blend lasts over exactly one middle frame.
    ctrl->AddTransition("A", "B").When(Mode::If, "go").Duration(0.2f);
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    r.animator->SetTrigger("go");
    world.Frame(kDt);
    world.Frame(kDt);
    // In the frame that ends the blend, A gets its exit but no further update, and the exit comes
    // before B's update.
    world.Frame(kDt);
    const std::vector<std::string> want = {"enter A",  "update A",  // enters the default state
                                           "enter B",  "update A", "update B",  // the blend starts
                                           "update A", "update B",              // 0.125 of 0.2 s
                                           "exit A",   "update B"};             // done;  // 3, 4
    EXPECT_EQ(lines, want);
    EXPECT_NE(r.animator->GetBehaviour<Journal>(), nullptr);
}

TEST_F(AnimFixture, EnablingAgainRestartsAtTheDefaultStateUnlessAskedToKeepIt) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", nullptr);
    ctrl->AddState("B", SlideClip("b", 1, 0, 1, WrapMode::Loop));
    Rigged r = MakeAnimated(ctrl);
    r.animator->Play("B");
    Run(0.5f, kDt);
    // Off and on again with no frame between, so the switch alone is enough to lose the state.
    r.root->SetActive(false);
    r.root->SetActive(true);
    world.Frame(kDt);
    EXPECT_EQ(CurrentState(*r.animator), "A");

    r.animator->keepAnimatorStateOnDisable = true;
    r.animator->Play("B", 0, 0);
    // Four frames from a fresh entry at 0, which leaves B at 0.375.
    Run(0.5f, kDt);
    r.animator->SetEnabled(false);
    world.Frame(kDt);  // a disabled animator does not advance
    r.animator->SetEnabled(true);
    // One step on from 0.375 gives 0.5. Had the disabled frame counted, it would be 0.625.
    world.Frame(kDt);
    EXPECT_EQ(CurrentState(*r.animator), "B");
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnimFixture, UpperLayerBlendsOverTheBaseOnlyWhereItAnimates) {
    auto ctrl = std::make_shared<AnimatorController>();
    auto base = std::make_shared<AnimationClip>("base", WrapMode::Loop);
    base->SetLocalPosition("Child", {{0, {0, 0, 0}}});
    base->SetLocalScale("Child", {{0, {2, 2, 2}}});
    ctrl->AddState("Base", base);
    // The returned index is what ties the state and the later weight change to this layer.
    const int upper = ctrl->AddLayer("Upper", 0.5f);
    ctrl->AddState("Wave", SlideClip("w", 1, 1, 1, WrapMode::Loop), upper);
    Rigged r = MakeAnimated(ctrl);
    world.Frame(kDt);
    // Base 0 and upper 1 at weight 0.5 meet halfway. The upper clip has no scale curve, so the
    // base's scale must come through whole.
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 0.5f);
    EXPECT_EQ(r.child->localScale(), Vector3(2, 2, 2));
    // At full weight the upper layer replaces the base's position altogether.
    r.animator->SetLayerWeight(upper, 1);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(r.child->localPosition().x, 1);
    EXPECT_EQ(r.animator->GetLayerIndex("Upper"), upper);
}

TEST_F(AnimFixture, ClipCurvesDriveRotationActiveFlagsAndFloatParameters) {
    auto clip = std::make_shared<AnimationClip>("c", WrapMode::Once);
    // 0 and 360 degrees are the same orientation, so blending rotations instead of angles would
    // not turn the child at all.
    clip->SetLocalEulerAngles("Child", {{0, {0, 0, 0}}, {1, {0, 360, 0}}}, Interpolation::Linear);
    clip->SetActive("Child/Light", {{0, 1}, {0.5f, 0}});
    clip->SetFloat("Weight", {{0, 0}, {1, 1}}, Interpolation::Linear);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", clip);
    Rigged r = MakeAnimated(ctrl);
    // Made after the animator but before its first frame, which is early enough for the curve to
    // find it by path.
    GameObject* light = GameObject::Create("Light", r.child);
    EXPECT_TRUE(r.animator->HasParameter("Weight"));  // made for the curve
    for (int i = 0; i < 3; ++i)
        world.Frame(kDt);  // 0.25 s
    EXPECT_EQ(r.child->localRotation(), Quaternion::Euler(0, 90, 0));
    // The flag is held from key to key and not blended: it stays on until the key at 0.5 s.
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FLOAT_EQ(r.animator->GetFloat("Weight"), 0.25f);
    for (int i = 0; i < 3; ++i)
        world.Frame(kDt);  // 0.625 s
    EXPECT_FALSE(light->activeSelf());
    // Euler keys turn the long way round: at 0.75 s the child faces 270 degrees, not -90 via 0.
    world.Frame(kDt);
    EXPECT_EQ(r.child->localRotation(), Quaternion::Euler(0, 270, 0));
}

TEST_F(AnimFixture, AnimatorAddedBeforeItsTargetsBindsThemAtItsFirstEvaluation) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", SlideClip("a", 1, 7, 7, WrapMode::Loop, "Late/Deep"));
    GameObject* root = GameObject::Create("Root");
    auto* animator = root->AddComponent<Animator>(ctrl);
    // The path the clip animates does not exist until these two objects are made, after the
    // animator was added.
    GameObject* late = GameObject::Create("Late", root->transform());
    Transform* deep = GameObject::Create("Deep", late->transform())->transform();
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(deep->localPosition().x, 7);
    EXPECT_EQ(system.animatorCount(), 1u);
    Destroy(root);
    // The count is read only after a frame has passed since Destroy.
    world.Frame(kDt);
    EXPECT_EQ(system.animatorCount(), 0u);
    (void)animator;
}

}  // namespace

namespace {

// Uses a world of its own, because the system has to be created after the animators, and so must
// find those already there.
TEST(AnimationSystemSetup, AdoptsEnabledAnimatorsAndHonoursUnscaledTime) {
    World world;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("A", SlideClip("a", 10, 0, 10));
    Rigged scaled = MakeAnimated(ctrl);
    Rigged unscaled = MakeAnimated(ctrl);
    unscaled.animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Rigged off = MakeAnimated(ctrl);
    off.animator->SetEnabled(false);
    AnimationSystem system(world);  // made after the animators
    // The disabled animator is not counted.
    EXPECT_EQ(system.animatorCount(), 2u);
    world.Frame(kDt);
    world.clock().timeScale = 0.0001f;  // the game paused by losing focus
    // Half a second of real time moves the unscaled clip by 0.5, as it covers 10 units in 10 s.
    // The scaled one gets only 0.00005 s.
    for (int i = 0; i < 4; ++i)
        world.Frame(kDt);
    EXPECT_NEAR(scaled.child->localPosition().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(unscaled.child->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(off.child->localPosition().x, 0);
}

}  // namespace
