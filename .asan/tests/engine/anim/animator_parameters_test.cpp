/*
 * Exercises animator parameters: which conditions let a transition fire, how triggers are
 * consumed, and how bad names, types and defaults are handled. Tests build a controller, attach it
 * through MakeAnimated, then alternate parameter writes with world frames and look at the current
 * state. Writes alone do not move the state machine; transitions are taken during a frame. A table
 * drives the condition checks, one row per mode and type combination of interest.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace anim_test;
using Mode = AnimatorConditionMode;

namespace {

// One row of the table. `before` must fail the condition, and `fires` says whether `value` then
// satisfies it.
struct ConditionCase {
    const char* label;
    Mode mode;
    AnimatorControllerParameterType type;
    float threshold;
    float before;  // a value for which the condition fails
    float value;   // written with the setter of the parameter's type
    bool fires;
};

// Combines the world fixture with a parameter source, so each row gets a fresh world.
class ConditionTest : public AnimFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionFiresExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorControllerParameter p;
    p.name = "p";
    p.type = c.type;
    ctrl->AddParameter(p);
    ctrl->AddState("A", SlideClip("a", 1, 0, 0, WrapMode::Loop));
    ctrl->AddState("B", SlideClip("b", 1, 1, 1, WrapMode::Loop));
    // The condition is the only thing guarding this transition; no exit time is set, so it may
    // fire on the next frame.
    ctrl->AddTransition("A", "B").When(c.mode, "p", c.threshold);
    Rigged r = MakeAnimated(ctrl);
    // Values travel as floats and are converted for the parameter's type. A zero writes nothing
    // for a trigger, since SetTrigger can only raise it.
    auto write = [&](float v) {
        switch (c.type) {
            case AnimatorControllerParameterType::Float:
                r.animator->SetFloat("p", v);
                break;
            case AnimatorControllerParameterType::Int:
                r.animator->SetInteger("p", static_cast<int>(v));
                break;
            case AnimatorControllerParameterType::Bool:
                r.animator->SetBool("p", v != 0);
                break;
            case AnimatorControllerParameterType::Trigger:
                if (v != 0) r.animator->SetTrigger("p");
                break;
        }
    };
    write(c.before);
    world.Frame(0.02f);
    // Without this check a transition already taken on `before` would pass for one caused by
    // `value`.
    ASSERT_EQ(CurrentState(*r.animator), "A");
    write(c.value);
    world.Frame(0.02f);
    EXPECT_EQ(CurrentState(*r.animator), c.fires ? "B" : "A");
    // The transition has no blend: the pose is B's at once.
    EXPECT_FLOAT_EQ(r.child->localPosition().x, c.fires ? 1.0f : 0.0f);
}

using T = AnimatorControllerParameterType;
// The rows include the edges: Greater and Less are strict, so 0.5 against 0.5 and 2 against 2 do
// not fire. The IfNot rows start from 1, because a bool at 0 would fire at once.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"FloatGreaterAbove", Mode::Greater, T::Float, 0.5f, 0, 0.6f, true},
        ConditionCase{"FloatGreaterAtThreshold", Mode::Greater, T::Float, 0.5f, 0, 0.5f, false},
        ConditionCase{"FloatLessBelow", Mode::Less, T::Float, 0.5f, 1, 0.4f, true},
        ConditionCase{"FloatLessAbove", Mode::Less, T::Float, 0.5f, 1, 0.7f, false},
        ConditionCase{"IntGreater", Mode::Greater, T::Int, 2, 0, 3, true},
        ConditionCase{"IntLessNot", Mode::Less, T::Int, 2, 5, 2, false},
        ConditionCase{"IntEquals", Mode::Equals, T::Int, 3, 0, 3, true},
        ConditionCase{"IntEqualsOther", Mode::Equals, T::Int, 3, 0, 4, false},
        ConditionCase{"IntNotEqual", Mode::NotEqual, T::Int, 3, 3, 4, true},
        ConditionCase{"IntNotEqualSame", Mode::NotEqual, T::Int, 3, 3, 3, false},
        ConditionCase{"BoolIf", Mode::If, T::Bool, 0, 0, 1, true},
        ConditionCase{"BoolIfOff", Mode::If, T::Bool, 0, 0, 0, false},
        ConditionCase{"BoolIfNot", Mode::IfNot, T::Bool, 0, 1, 0, true},
        ConditionCase{"BoolIfNotOn", Mode::IfNot, T::Bool, 0, 1, 1, false},
        ConditionCase{"TriggerSet", Mode::If, T::Trigger, 0, 0, 1, true},
        ConditionCase{"TriggerUnset", Mode::If, T::Trigger, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Invalid conditions are refused while the controller is being built, not when it runs. Equality
// is refused for floats, ordering for bools, and unknown parameters, unknown target states and
// duplicate parameter names also throw.
TEST(AnimatorControllerBuild, RejectsConditionsThatCannotBeTested) {
    AnimatorController c;
    c.AddFloat("f");
    c.AddBool("b");
    c.AddState("A", nullptr);
    c.AddState("B", nullptr);
    auto& t = c.AddTransition("A", "B");
    EXPECT_THROW(t.When(Mode::Equals, "f", 1), std::invalid_argument);  // floats are not exact
    EXPECT_THROW(t.When(Mode::Greater, "b", 0), std::invalid_argument);
    EXPECT_THROW(t.When(Mode::If, "missing"), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("A", "C"), std::invalid_argument);
    EXPECT_THROW(c.AddFloat("f"), std::invalid_argument);
    // The three failed When calls must leave nothing half-added behind.
    EXPECT_TRUE(t.conditions.empty());
}

// A --t--> B --t--> C: one SetTrigger moves one step, however many frames pass.
TEST_F(AnimFixture, TriggerIsConsumedByExactlyOneTransition) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("t");
    ctrl->AddState("A", nullptr);
    ctrl->AddState("B", nullptr);
    ctrl->AddState("C", nullptr);
    ctrl->AddTransition("A", "B").When(Mode::If, "t");
    ctrl->AddTransition("B", "C").When(Mode::If, "t");
    Rigged r = MakeAnimated(ctrl);
    world.Frame(0.02f);
    r.animator->SetTrigger("t");
    // GetBool also reads triggers, which lets the test see whether one is still pending.
    EXPECT_TRUE(r.animator->GetBool("t"));
    // Ten frames give B plenty of chances to move on to C, so staying in B shows that the first
    // transition used the trigger up.
    Run(0.2f);
    EXPECT_EQ(CurrentState(*r.animator), "B");
    EXPECT_FALSE(r.animator->GetBool("t"));
    r.animator->SetTrigger("t");
    Run(0.2f);
    EXPECT_EQ(CurrentState(*r.animator), "C");
}

// A trigger is spent by a transition that uses it, not by the passing of frames. ResetTrigger
// withdraws one that is still pending.
TEST_F(AnimFixture, TriggerWaitsUntilATransitionCanUseItAndResetTriggerCancels) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("t");
    ctrl->AddState("A", SlideClip("a", 0.5f, 0, 0));
    ctrl->AddState("B", nullptr);
    ctrl->AddState("C", nullptr);
    // A is left by exit time alone, after one full pass of its 0.5 s clip, so this transition does
    // not consume `t`.
    ctrl->AddTransition("A", "B").ExitTime(1);
    ctrl->AddTransition("B", "C").When(Mode::If, "t");
    // C also listens for `t`, so a trigger that survived the move from B would send the animator
    // straight back.
    ctrl->AddTransition("C", "B").When(Mode::If, "t");
    Rigged r = MakeAnimated(ctrl);
    world.Frame(0.02f);
    r.animator->SetTrigger("t");  // nothing in A uses it: it stays set
    // About 0.3 s into a 0.5 s clip, the exit time has not been reached yet.
    Run(0.3f);
    EXPECT_EQ(CurrentState(*r.animator), "A");
    EXPECT_TRUE(r.animator->GetBool("t"));
    Run(0.3f);  // A ends, B consumes the trigger and goes to C; C does not bounce back
    EXPECT_EQ(CurrentState(*r.animator), "C");
    r.animator->SetTrigger("t");
    // Set and reset happen with no frame between them, so no transition gets to see the trigger.
    r.animator->ResetTrigger("t");
    Run(0.1f);
    EXPECT_EQ(CurrentState(*r.animator), "C");
}

TEST_F(AnimFixture, UnknownOrMistypedParametersAreLoggedOnceAndLeaveValuesAlone) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddInt("count", 7);
    Rigged r = MakeAnimated(ctrl);
    // Capture starts after the animator is built, so the count below concerns the parameter calls
    // that follow.
    LogCapture log;
    r.animator->SetFloat("count", 2.5f);  // wrong type
    // The repeated mistake must not log again. The two lines expected are one for `count` and one
    // for `nothing`; reading `nothing` back adds no third.
    r.animator->SetFloat("count", 2.5f);
    r.animator->SetBool("nothing", true);
    EXPECT_EQ(r.animator->GetInteger("count"), 7);
    // A missing parameter reads as false rather than failing.
    EXPECT_FALSE(r.animator->GetBool("nothing"));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("'count' is an int, not a float"));
    EXPECT_TRUE(log.Contains("'nothing' does not exist"));
}

// The controller supplies only the initial values. After disabling and enabling, `speed` must
// still be the 0.3 written at run time, not the default 1.5.
TEST_F(AnimFixture, ParameterDefaultsComeFromTheControllerAndSurviveDisabling) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddFloat("speed", 1.5f);
    ctrl->AddBool("on", true);
    Rigged r = MakeAnimated(ctrl);
    EXPECT_FLOAT_EQ(r.animator->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(r.animator->GetBool("on"));
    r.animator->SetFloat("speed", 0.3f);
    r.animator->SetEnabled(false);
    r.animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(r.animator->GetFloat("speed"), 0.3f);
}

}  // namespace
