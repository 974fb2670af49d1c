/*
 * Verifies when clip events fire, first on the bare timeline functions and then through a running
 * Animator. The table cases pass a stretch of playback time to ForEachPassedEvent and compare the
 * concatenated event names, so both order and repetition count. The fixture tests add handlers to
 * an animator and step the world, covering uneven frame lengths, throwing handlers, destroyed
 * receivers and a handler that disables its own animator.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/clip_timeline.h"
#include "engine/base/log.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace anim_test;

namespace {

// One-second clip with events a at 0, m at 0.5 and z at 1.
AnimationClip EventClip() {
    AnimationClip clip("events");
    // The clip has no curves, so its length is set explicitly.
    clip.SetLength(1);
    // Events are added out of time order on purpose: firing order must follow their times, not
    // their insertion.
    clip.AddEvent(1, "z").AddEvent(0, "a").AddEvent(0.5f, "m");
    return clip;
}

// `from` and `to` are playback times before wrapping, so they may be negative or run past the
// clip's end.
struct PassCase {
    const char* label;
    WrapMode wrap;
    double from, to;
    // Normally the start of a stretch is excluded, because the previous frame's stretch ended
    // there and already fired it. Entry has no previous frame and sets this to true.
    bool includeFrom;
    const char* fired;
};

class PassedEvents : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassedEvents, FireOncePerPassInPlaybackOrder) {
    const PassCase& c = GetParam();
    const AnimationClip clip = EventClip();
    std::string fired;
    ForEachPassedEvent(clip, c.wrap, c.from, c.to, c.includeFrom,
                       [&](const AnimationEvent& e) { fired += e.functionName; });
    EXPECT_EQ(fired, c.fired);
}

// Going from 0.4 to 2.6 in a loop passes m at 0.5, z and a at 1, m at 1.5, z and a at 2, and m at
// 2.5, giving "mzamzam". Backwards across a loop boundary the pair swaps to a, z. A PingPong turn
// is a single point, so z fires once there.
INSTANTIATE_TEST_SUITE_P(
    Stretches, PassedEvents,
    ::testing::Values(PassCase{"EntryFiresTheStart", WrapMode::Once, 0, 0, true, "a"},
                      PassCase{"StartExcludedOtherwise", WrapMode::Once, 0, 0.4, false, ""},
                      PassCase{"EndIncluded", WrapMode::Once, 0.4, 0.5, false, "m"},
                      PassCase{"FrameJumpsOverSeveral", WrapMode::Once, 0.1, 3, false, "mz"},
                      PassCase{"NothingPastTheEnd", WrapMode::ClampForever, 1, 2, false, ""},
                      PassCase{"BackwardsFromTheEnd", WrapMode::Once, 1, -1, true, "zma"},
                      PassCase{"LoopBoundaryFiresEndAndStart", WrapMode::Loop, 0.9, 1, false, "za"},
                      PassCase{"LoopBoundaryNotTwice", WrapMode::Loop, 1, 1.1, false, ""},
                      PassCase{"LoopOneFrameTwoAndAHalfLoops", WrapMode::Loop, 0.4, 2.6, false,
                               "mzamzam"},
                      PassCase{"LoopBackwards", WrapMode::Loop, 0.6, -0.6, false, "mazm"},
                      PassCase{"PingPongTurnsOnce", WrapMode::PingPong, 0, 2, true, "amzma"},
                      PassCase{"PingPongBackPass", WrapMode::PingPong, 1.2, 1.8, false, "m"}),
    [](const auto& info) { return std::string(info.param.label); });

// Loop folds negative time upwards, so -0.25 becomes 0.75. PingPong mirrors the second pass, 2 -
// 1.25 = 0.75, and starts afresh at 2. The other two modes tested clamp to the clip's ends.
TEST(ClipTime, WrapModesFoldPlaybackTime) {
    EXPECT_FLOAT_EQ(WrapClipTime(2.25, 1, WrapMode::Loop), 0.25f);
    EXPECT_FLOAT_EQ(WrapClipTime(-0.25, 1, WrapMode::Loop), 0.75f);
    EXPECT_FLOAT_EQ(WrapClipTime(1.25, 1, WrapMode::PingPong), 0.75f);
    EXPECT_FLOAT_EQ(WrapClipTime(2.25, 1, WrapMode::PingPong), 0.25f);
    EXPECT_FLOAT_EQ(WrapClipTime(3, 1, WrapMode::Once), 1);
    EXPECT_FLOAT_EQ(WrapClipTime(-3, 1, WrapMode::ClampForever), 0);
}

// Through the animator, with frames that do not land on the event.
TEST_F(AnimFixture, AnimatorFiresALoopingEventOncePerLoopWhateverTheFrameLength) {
    auto clip = SlideClip("loop", 1, 0, 1, WrapMode::Loop);
    clip->AddEvent(0.5f, "Mid").AddEvent(0, "Begin");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", clip);
    for (float dt : {0.3f, 0.02f, 0.25f}) {  // 0.25 lands right on the events
        Rigged r = MakeAnimated(ctrl);
        int mid = 0, begin = 0;
        r.animator->AddEventHandler("Mid", [&] { ++mid; });
        r.animator->AddEventHandler("Begin", [&] { ++begin; });
        world.Frame(dt);  // entry at 0
        double t = 0;
        // The loops end with `t` near 2.7, 2.9 and 2.75, past the third middle at 2.5 but before
        // the loop start at 3, so both counters should reach 3.
        while (t + dt < 2.9) {  // stop short of the next loop's start and middle
            world.Frame(dt);
            t += dt;
        }
        EXPECT_EQ(mid, t >= 2.5 ? 3 : 2) << "dt " << dt;
        EXPECT_EQ(begin, 3) << "dt " << dt;  // at 0, 1 and 2
        Destroy(r.root);
        world.Frame(0);  // gone before its handlers' counters go out of scope
    }
}

// Offers both handler forms, one without arguments and one that receives the event.
struct Receiver : Behaviour {
    int landed = 0;
    float lastFloat = 0;
    void OnLand() { ++landed; }
    void WithData(const AnimationEvent& e) { lastFloat = e.floatParameter; }
};

TEST_F(AnimFixture, EventHandlersSurviveThrowersAndSkipDestroyedBehaviours) {
    auto clip = std::make_shared<AnimationClip>("c", WrapMode::Loop);
    clip->SetLength(1);
    AnimationEvent land;
    land.time = 0.5f;
    land.functionName = "OnLand";
    land.floatParameter = 2.5f;
    clip->AddEvent(land);
    clip->AddEvent(0.75f, "Nobody");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", clip);
    Rigged r = MakeAnimated(ctrl);
    auto* receiver = r.root->AddComponent<Receiver>();
    auto* doomed = GameObject::Create("Doomed")->AddComponent<Receiver>();
    // The thrower is registered first, so the handlers after it run only if its exception is
    // contained.
    r.animator->AddEventHandler("OnLand", [] { throw std::runtime_error("boom"); });
    r.animator->AddEventHandler("OnLand", receiver, &Receiver::OnLand);
    r.animator->AddEventHandler("OnLand", receiver, &Receiver::WithData);
    int withEvent = 0;
    r.animator->AddEventHandler("OnLand",
                                [&](const AnimationEvent& e) { withEvent += e.time == 0.5f; });
    r.animator->AddEventHandler("OnLand", doomed, &Receiver::OnLand);
    // Destroyed before any frame runs, so its registered handler must be skipped when the event
    // fires.
    Destroy(doomed->gameObject());
    LogCapture log;
    // The first frame is at time 0, so a hundred frames of 0.02 s end near 1.98 s and pass 0.5 and
    // 1.5: two landings.
    Run(2.0f);
    EXPECT_EQ(receiver->landed, 2);
    EXPECT_FLOAT_EQ(receiver->lastFloat, 2.5f);
    EXPECT_EQ(withEvent, 2);
    EXPECT_TRUE(log.Contains("Exception in animation event OnLand of Root: boom"));
    int unanswered = 0;
    for (const auto& line : log.lines())
        unanswered += line.find("'Nobody'") != std::string::npos;
    EXPECT_EQ(unanswered, 1);  // reported once, not every loop
}

// The handler disables the animator in the middle of that animator's own update, which must cope
// with it.
TEST_F(AnimFixture, HandlerMayStopTheAnimatorThatCallsIt) {
    auto clip = SlideClip("c", 1, 0, 1);
    clip->AddEvent(0.5f, "Stop");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", clip);
    Rigged r = MakeAnimated(ctrl);
    r.animator->AddEventHandler("Stop", [&] { r.animator->SetEnabled(false); });
    Run(1.0f, 0.125f);
    EXPECT_FALSE(r.animator->enabled());
    // The frame that fires the event lands exactly on 0.5. The bound accepts a pose from that
    // frame or the one before, but nothing later.
    EXPECT_LE(r.child->localPosition().x, 0.5f);  // frozen where it stopped
}

}  // namespace
