/*
 * Checks delayed calls, timed routines and physics steps against the world's clock, at normal,
 * slowed and capped speeds. Timed notes when its calls and routines complete, and the tests step
 * 20 ms frames and compare those times or the number of steps. Invoke and WaitForSeconds follow
 * the time scale, while WaitForSecondsRealtime does not.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Timed : Behaviour {
    // -1 means not yet, as the clock itself starts at 0.
    double firedAt = -1;
    int fires = 0;
    double routineDoneAt = -1;
    double realtimeDoneAt = -1;
    void Fire() {
        ++fires;
        firedAt = Time::time();
    }
    void Other() {}
    Routine WaitThenMark(float s) {
        co_await WaitForSeconds{s};
        routineDoneAt = Time::time();
    }
    Routine WaitRealtime(float s) {
        co_await WaitForSecondsRealtime{s};
        realtimeDoneAt = Time::unscaledTime();
    }
};

// Runs frames of 20 ms until pred() or the frame budget is spent; returns frames run.
template <class Pred>
int RunUntil(World& w, Pred pred, int budget) {
    int n = 0;
    // The condition is tested before each frame, so one that already holds runs none; the budget
    // keeps a call that does not come from looping forever.
    while (!pred() && n < budget) {
        w.Frame(0.02f);
        ++n;
    }
    return n;
}

}  // namespace

TEST(Timing, DelayedCallsAndRoutinesFollowTheTimeScale) {
    struct Case {
        float scale;
        float delay;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.0001f, 0.05f}};
    for (const auto& c : cases) {
        // A new world starts its clock at zero, so completion times compare directly with the
        // delays.
        World world;
        Time::SetTimeScale(c.scale);
        auto* t = GameObject::Create("t")->AddComponent<Timed>();
        t->Invoke(&Timed::Fire, c.delay);
        t->StartCoroutine(t->WaitThenMark(c.delay));
        t->StartCoroutine(t->WaitRealtime(0.5f));
        // A frame advances scaled time by 0.02 * scale: the cases need 50, 100 and 25000 frames.
        // The short delay in the last one keeps that number bearable.
        const int expectedFrames = static_cast<int>(std::lround(c.delay / (0.02f * c.scale)));
        int frames = RunUntil(
            world, [&] { return t->fires > 0; }, expectedFrames + 10);
        EXPECT_NEAR(frames, expectedFrames, 1) << "scale " << c.scale;
        // A call can only fire on a frame, so it may be off by up to one scaled frame.
        EXPECT_NEAR(t->firedAt, c.delay, 0.02 * c.scale + 1e-6) << "scale " << c.scale;
        // The routine may finish a few frames apart from the delayed call, so it gets a small
        // budget of its own.
        RunUntil(
            world, [&] { return t->routineDoneAt >= 0; }, 5);
        EXPECT_NEAR(t->routineDoneAt, c.delay, 0.02 * c.scale + 1e-6) << "scale " << c.scale;
        // Real-time waits ignore the scale: 0.5 s of real time is 25 frames.
        EXPECT_NEAR(t->realtimeDoneAt, 0.5, 0.021) << "scale " << c.scale;
    }
}

TEST(Timing, TinyTimeScaleNearlyFreezesPhysicsSteps) {
    World world;
    Time::SetTimeScale(0.0001f);
    for (int i = 0; i < 100; ++i)
        world.Frame(0.02f);
    // 100 frames advance only 100 * 0.02 * 0.0001 = 0.0002 s, far less than one 0.02 s step.
    EXPECT_EQ(world.clock().fixedStepCount, 0u);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 100; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(world.clock().fixedStepCount, 100u);
}

TEST(Timing, LongFramesAreCappedAndFixedStepsCatchUp) {
    World world;
    world.Frame(2.0f);  // a hitch: counts as a third of a second
    EXPECT_FLOAT_EQ(world.clock().deltaTime, 1.0f / 3.0f);
    // The cap applies to scaled time only; the unscaled delta keeps the full hitch.
    EXPECT_FLOAT_EQ(world.clock().unscaledDeltaTime, 2.0f);
    EXPECT_EQ(world.clock().fixedStepCount, 16u);  // floor(0.3333 / 0.02)
    Time::SetTimeScale(1000);
    // The scale is clamped to the range 0 to 100 without an error.
    EXPECT_FLOAT_EQ(Time::timeScale(), 100);
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST(Timing, CancelRepeatAndPending) {
    World world;
    auto* t = GameObject::Create("t")->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 0.1f);
    t->Invoke(&Timed::Other, 0.1f);
    EXPECT_TRUE(t->IsInvoking(&Timed::Fire));
    // Cancels by method: Other, due at the same moment, stays pending.
    t->CancelInvoke(&Timed::Fire);
    EXPECT_FALSE(t->IsInvoking(&Timed::Fire));
    EXPECT_TRUE(t->IsInvoking(&Timed::Other));
    EXPECT_TRUE(t->IsInvoking());
    for (int i = 0; i < 10; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(t->fires, 0);
    // Other has run by now, and a one-time call stops counting as pending after that.
    EXPECT_FALSE(t->IsInvoking());

    t->InvokeRepeating(&Timed::Fire, 0.1f, 0.1f);
    for (int i = 0; i < 25; ++i)
        world.Frame(0.02f);  // 0.5 s: calls at 0.1 .. 0.5
    EXPECT_EQ(t->fires, 5);
    // Without a method it cancels everything, including the repeating call.
    t->CancelInvoke();
    for (int i = 0; i < 25; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(t->fires, 5);
}

TEST(Timing, DelayedCallsKeepRunningWhileDisabledAndDieWithTheBehaviour) {
    World world;
    auto* t = GameObject::Create("t")->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 0.05f);
    t->SetEnabled(false);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    // Disabling does not hold the call back: it is due at 0.05 s and fires in the third frame, at
    // 0.06 s.
    EXPECT_EQ(t->fires, 1);

    auto* u = GameObject::Create("u")->AddComponent<Timed>();
    Ref<Timed> ref(u);
    u->Invoke(&Timed::Fire, 0.05f);
    // The object goes at the end of the next frame, at 0.02 s, before its call is due.
    Destroy(u->gameObject());
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    EXPECT_FALSE(ref);  // and nothing crashed calling into a dead object
}

TEST(Timing, InvokeRefusesAMethodOfAnotherClass) {
    struct Other : Behaviour {
        void M() {}
    };
    World world;
    auto* t = GameObject::Create("t")->AddComponent<Timed>();
    // The mismatch is reported by Invoke itself, not a second later when the call would be due.
    EXPECT_THROW(t->Invoke(&Other::M, 1.0f), std::invalid_argument);
}
