/*
 * Checks the Animation component on a small two-object prop: playback, wrap modes, reverse speed,
 * automatic restart and animated float properties. Each test builds its prop with MakeProp, steps
 * the fixture's world and reads the child's position or a component's value. The first frame after
 * Play shows the clip at its starting time, and time advances from the next frame on, so many
 * tests spend one frame before calling Run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animated_property_target.h"
#include "engine/anim/animation.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace anim_test;

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding and land
// precisely on clip ends.
constexpr float kDt = 0.125f;

struct Prop {
    GameObject* root;
    Transform* child;
    Animation* animation;
};

// With `autoPlay` false the caller can still change the wrap mode, speed or handlers before
// calling Play.
Prop MakeProp(std::shared_ptr<const AnimationClip> clip, bool autoPlay = true) {
    Prop p;
    p.root = GameObject::Create("Prop");
    p.child = GameObject::Create("Child", p.root->transform())->transform();
    p.root->SetActive(false);  // so the clip is in place when it is first enabled
    p.animation = p.root->AddComponent<Animation>();
    p.animation->playAutomatically = autoPlay;
    p.animation->AddClip(std::move(clip));
    p.root->SetActive(true);
    return p;
}

// The clip covers 0 to 2 in 0.5 s. Frame one shows time 0, frame four shows 0.375 s and so x =
// 1.5, and frame five reaches 0.5 s, writes the final pose and stops.
TEST_F(AnimFixture, OncePlaysToItsLastFrameAndStops) {
    Prop p = MakeProp(SlideClip("open", 0.5f, 0, 2));
    EXPECT_TRUE(p.animation->isPlaying());
    EXPECT_TRUE(p.animation->IsPlaying("open"));
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 0);
    for (int i = 0; i < 3; ++i)
        world.Frame(kDt);
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 1.5f);
    EXPECT_TRUE(p.animation->isPlaying());
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 2);
    EXPECT_FALSE(p.animation->isPlaying());
    // 9 lies outside the clip's range, so any further write by the animation would show.
    p.child->SetLocalPosition({9, 0, 0});
    world.Frame(kDt);  // stopped: no longer writes
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 9);
}

struct WrapCase {
    WrapMode mode;
    float after;  // seconds of a 1 s clip from 0 to 1
    float x;
    bool playing;
};

// SlideClip defaults to Once, so the looping and ping-pong results can only come from the
// component's own mode. For example, 1.25 s of PingPong is a quarter of the way back, giving x =
// 0.75.
TEST_F(AnimFixture, WrapModesOfTheComponentOverrideTheClip) {
    const WrapCase cases[] = {{WrapMode::Loop, 1.25f, 0.25f, true},
                              {WrapMode::PingPong, 1.25f, 0.75f, true},
                              {WrapMode::PingPong, 2.25f, 0.25f, true},
                              {WrapMode::ClampForever, 3, 1, true},
                              {WrapMode::Once, 3, 1, false}};
    for (const WrapCase& c : cases) {
        Prop p = MakeProp(SlideClip("c", 1, 0, 1), false);
        p.animation->wrapMode = c.mode;
        ASSERT_TRUE(p.animation->Play());
        world.Frame(kDt);
        Run(c.after, kDt);
        EXPECT_FLOAT_EQ(p.child->localPosition().x, c.x)
            << static_cast<int>(c.mode) << " " << c.after;
        EXPECT_EQ(p.animation->isPlaying(), c.playing);
        Destroy(p.root);
        // A zero-length frame lets the destruction take effect before the next case builds its
        // prop.
        world.Frame(0);
    }
}

// At speed -1 playback begins at 1 s and runs down to 0, so the event at 0.8 is met before the one
// at 0.2. Reaching 0 ends a Once clip, just as reaching the end does going forwards.
TEST_F(AnimFixture, NegativeSpeedStartsAtTheEndAndEventsRunBackwards) {
    auto clip = SlideClip("c", 1, 0, 1);
    clip->AddEvent(0.2f, "low").AddEvent(0.8f, "high");
    Prop p = MakeProp(clip, false);
    std::string order;
    p.animation->AddEventHandler("low", [&] { order += 'l'; });
    p.animation->AddEventHandler("high", [&] { order += 'h'; });
    p.animation->GetState("c")->speed = -1;
    p.animation->Play("c");
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 1);
    Run(1.0f, kDt);
    EXPECT_EQ(order, "hl");
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 0);
    EXPECT_FALSE(p.animation->isPlaying());
    EXPECT_FALSE(p.animation->Play("missing"));
}

TEST_F(AnimFixture, PlayAutomaticallyRestartsWheneverThePropIsSwitchedOn) {
    Prop p = MakeProp(SlideClip("c", 1, 0, 1, WrapMode::Loop));
    // Four frames bring the clip to 0.375 s, well away from the start, so the later 0 proves a
    // restart and not a resume.
    Run(0.5f, kDt);
    EXPECT_GT(p.child->localPosition().x, 0.25f);
    p.root->SetActive(false);
    p.root->SetActive(true);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(p.child->localPosition().x, 0);
    // Switching the prop off and on must not leave a second registration in the system.
    EXPECT_EQ(system.animationCount(), 1u);
}

// A component with one animatable float, as a renderer's colour alpha might be.
struct Fader : Behaviour, AnimatedPropertyTarget {
    float alpha = 1;
    // The returned index identifies the property in the get and set calls; -1 means the component
    // has no such name.
    int FindAnimatedProperty(std::string_view name) const override {
        return name == "alpha" ? 0 : -1;
    }
    float GetAnimatedProperty(int) const override { return alpha; }
    void SetAnimatedProperty(int, float v) override { alpha = v; }
};

TEST_F(AnimFixture, ClipsAnimateNamedFloatsOfComponents) {
    auto clip = std::make_shared<AnimationClip>("fade");
    clip->SetComponentFloat("Child", "alpha", {{0, 1}, {1, 0}});
    // A curve whose property no component offers must be harmless; its constant 5 would be obvious
    // if it reached `alpha`.
    clip->SetComponentFloat("Child", "unknown", {{0, 5}, {1, 5}});
    Prop p = MakeProp(clip, false);
    auto* fader = p.child->gameObject()->AddComponent<Fader>();
    p.animation->Play();
    world.Frame(kDt);
    Run(0.5f, kDt);
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);
}

}  // namespace
