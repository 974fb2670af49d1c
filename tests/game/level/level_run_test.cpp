/*
 * Steps a test world through the rules of a ride: clock text, progress, collectable icons, the
 * finish, respawns and props that reset themselves. The clock and progress functions are called
 * directly with plain values. The other tests write state straight into the run, the display or a
 * component, advance time with Run or world.Frame, and read the result back. Delays are checked by
 * one step that stops just short of the limit and another that passes it, so the lengths and order
 * of those steps matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/bike/rider_ik.h"
#include "game/level/checkpoint.h"
#include "game/level/reset_after_some_time.h"
#include "game/level/reset_hidden_objects.h"
#include "game/level/reset_pivot_positions.h"
#include "game/props/movement_phatta.h"
#include "tests/game/level/run_fixture.h"

using namespace engine;
using namespace game;

namespace {

class LevelRun : public test::LevelRunTest {};

// False means either that the slot has no "Lit" child or that the child is switched off. Only the
// child's own flag counts, not whether its parents are active.
bool Lit(Transform* slot) {
    Transform* lit = slot->Find("Lit");
    return lit && lit->gameObject()->activeSelf();
}

}  // namespace

TEST(LevelRunClock, ReadsMinutesAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 65.37 s is one whole minute and 5.37 s over, and the seconds are padded to two digits before
    // the point, giving "01 : 05.37".
    for (Case c : {Case{0, "00 : 00.00"}, Case{65.37f, "01 : 05.37"}, Case{9.5f, "00 : 09.50"},
                   Case{600.25f, "10 : 00.25"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(GameManager::ClockText(c.seconds), c.text);
    }
}

// The clock writes its digits itself (it does so every frame); its texts are printf's to the
// last digit, rounding ties included, over long runs at the usual frame times.
TEST(LevelRunClock, WritesWhatPrintfWrites) {
    // Returns whether both parts matched, so that the long loop below can stop at the first
    // mismatch instead of reporting thousands of them.
    auto check = [](float t) {
        char minutes[64], seconds[64];
        // The floor comes first because %.0f rounds: 119.625 s is 1.99 minutes and would print as
        // "02" instead of "01".
        std::snprintf(minutes, sizeof minutes, "%02.0f", std::floor(t / 60.0f));
        // The remainder is rounded only when printed, so 59.999 s reads "60.00" while the minutes
        // still say "00". The clock has to give the same text and not carry into the minute.
        std::snprintf(seconds, sizeof seconds, "%05.2f", std::fmod(t, 60.0f));
        std::string m, s;
        GameManager::ClockParts(t, m, s);
        EXPECT_EQ(m, minutes) << t;
        EXPECT_EQ(s, seconds) << t;
        return m == minutes && s == seconds;
    };
    // Adding the step up in a float yields the uneven values a real ride produces. At 0.02 s,
    // 200000 steps cover about 4000 s, more than an hour.
    for (float step : {0.02f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        float t = 0;
        for (int i = 0; i < 200000 && check(t); ++i)
            t += step;
    }
    // Exact ties of the hundredths (x.xx5 held exactly by a float), either side of a minute.
    for (float t : {0.125f, 0.375f, 2.625f, 59.875f, 59.995f, 59.999f, 60.0f, 60.005f, 119.625f,
                    3599.995f, 0.0f})
        check(t);
}

TEST_F(LevelRun, ClockRunsOnlyBetweenTheStartAndTheFinish) {
    run->isStart = false;  // the countdown
    display->_play_time = 0;
    Run(1);
    EXPECT_FLOAT_EQ(display->_play_time, 0);
    run->isStart = true;
    // One frame short of 65.37 s, so the single 0.02 s frame below lands on the time whose text is
    // checked.
    display->_play_time = 65.37f - 0.02f;
    world.Frame(0.02f);
    EXPECT_EQ(display->_play_time_text->text(), "01 : 05.37");
    EXPECT_EQ(display->minutes, "01");
    EXPECT_EQ(display->seconds, "05.37");
    run->isWin = true;
    Run(1);
    // A whole second has run since the win; a clock still counting would be near 66.37.
    EXPECT_NEAR(display->_play_time, 65.37f, 1e-3f);
    EXPECT_EQ(display->_play_time_text->text(), "01 : 05.37");
}

TEST(LevelRunProgress, IsTheShareOfTheWayFromSpawnToFinish) {
    const Vector3 start{0, 0, 0}, finish{0, 0, -100};
    struct Case {
        Vector3 bike;
        float progress;
    };
    // The share is signed and not clamped at the start: 25 of 100 units gives 0.25, while 20 units
    // behind the spawn gives -0.2.
    for (Case c :
         {Case{start, 0}, Case{finish, 1}, Case{{0, 0, -25}, 0.25f}, Case{{0, 0, 20}, -0.2f}}) {
        EXPECT_NEAR(GameManager::Progress(c.bike, start, finish), c.progress, 1e-5f);
    }
    // A level whose finish is its start has no way to go: no progress, not a division by zero.
    EXPECT_EQ(GameManager::Progress({0, 0, -5}, start, start), 0);
}

TEST_F(LevelRun, TheProgressBarIsFullOnceWonWhereverTheBikeStopped) {
    // A partly filled bar, so that the full value read below can only come from the win.
    display->_collectable_slider->SetValue(0.4f);
    run->isWin = true;
    Run(0.1f);
    EXPECT_FLOAT_EQ(display->_collectable_slider->value(), display->_collectable_slider->maxValue);
}

TEST_F(LevelRun, APickedUpIconFliesToItsSlotOrIsGoneAfterTwoSeconds) {
    // The icon's flight is measured in screen pixels, so a camera tagged as the main one is in
    // place before the pickup starts.
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    camObject->transform()->SetPosition({-10, 2, 0});
    camObject->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* can = GameObject::Create("fuel can");

    Transform* slot0 = display->_canvas_points[0].get();
    // The slot has to start dark, or finding it lit later would prove nothing about the icon's
    // arrival.
    ASSERT_FALSE(Lit(slot0));
    run->StartCoroutine(run->_coin_pickup_collect(0, can->transform()));
    world.Frame(0.02f);
    EXPECT_NE(GameObject::Find("CollectableIcon"), nullptr);
    Run(1.5f);  // across the screen at 2000 px/s
    EXPECT_EQ(GameObject::Find("CollectableIcon"), nullptr);
    EXPECT_TRUE(Lit(slot0));

    // A slot far off the screen is never reached: the icon goes after 2 s and the slot's
    // animation does not play.
    Transform* far = display->_canvas_points[1].get();
    // At 2000 px/s the icon covers about 4000 px in its two seconds, far less than the way to this
    // slot.
    far->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {9000, 9000};
    run->StartCoroutine(run->_coin_pickup_collect(1, can->transform()));
    // 1.9 s and then 2.1 s in total enclose the two-second limit.
    Run(1.9f);
    EXPECT_NE(GameObject::Find("CollectableIcon"), nullptr);
    Run(0.2f);
    EXPECT_EQ(GameObject::Find("CollectableIcon"), nullptr);
    EXPECT_FALSE(Lit(far));
}

TEST_F(LevelRun, TheFinishIsHandledOnceThenTheCompleteScreenFollowsFourSecondsLater) {
    int screens = 0;
    // Replaces the real complete screen with an empty object and counts how often it is asked for.
    run->completePanel = [&screens] {
        ++screens;
        return GameObject::Create("complete screen");
    };
    run->_mission_completed();
    // Set after the first call, so that the first is handled as a fresh finish and the second
    // finds the run already won.
    run->isWin = true;
    // Either of the two win sounds may be the one that plays, so the test accepts both.
    EXPECT_TRUE(run->_win_sound[0]->isPlaying() || run->_win_sound[1]->isPlaying());
    EXPECT_FALSE(display->_HUD->activeSelf());
    // Silenced here so that a sound heard after the second call must have been started by it.
    for (auto& s : run->_win_sound)
        s->Stop();
    run->_mission_completed();  // the finish volume entered again
    EXPECT_FALSE(run->_win_sound[0]->isPlaying() || run->_win_sound[1]->isPlaying());
    // The four seconds count from the first call: nothing at 3.9 s, one screen by 4.1 s.
    Run(3.9f);
    EXPECT_EQ(screens, 0);
    Run(0.2f);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(NewGamePlayPanel::instanceGamePlay.get(), nullptr);  // the display is gone
    Run(4);
    EXPECT_EQ(screens, 1);
}

namespace {
class TrackRespawn : public test::TrackRunTest {};
}  // namespace

TEST_F(TrackRespawn, PutsTheBikeAtTheCheckpointFacingAsAtTheStartWithoutTheStartAnimation) {
    GameObject* cp = GameObject::Create("checkpoint");
    cp->transform()->SetPosition({0, 5, -55});
    // The respawn takes its place from this static pointer, so it is set before _bike_spawn runs.
    Checkpoint::lastPoint = cp->transform();
    bike->Death();
    Run(0.5f);
    // Raised by hand so that finding it false at the end shows that the respawn cleared it.
    bike->riderIk->anim->SetBool("playStartAnim", true);
    run->_bike_spawn();
    world.Frame(0.02f);
    EXPECT_TRUE(bike->isdead);  // the respawn waits 0.05 s
    Run(0.06f);
    EXPECT_FALSE(bike->isdead);
    const Vector3 p = bike->transform()->position();
    EXPECT_NEAR(p.y, 5, 0.2f);
    EXPECT_NEAR(p.z, -55, 0.2f);
    // The checkpoint was given no rotation, so the half turn must come from the start and not from
    // the checkpoint.
    EXPECT_LT(Quaternion::Angle(bike->transform()->rotation(), Quaternion::Euler(0, 180, 0)), 1.0f);
    // Makes sure the parameter exists; otherwise the false read below could simply mean that the
    // animator does not know the name.
    ASSERT_TRUE(bike->riderIk->anim->HasParameter("playStartAnim"));
    EXPECT_FALSE(bike->riderIk->anim->GetBool("playStartAnim"));
}

TEST_F(LevelRun, ARespawnPutsTouchedPropsAndHiddenObjectsBackASecondLater) {
    GameObject* prop = GameObject::Create("barrel");
    auto* pivot = prop->AddComponent<ResetPivotPositions>();
    pivot->gameObjectPosition = {1, 2, 3};
    pivot->gameObjectRotattion = {0, 90, 0};
    GameObject* untouched = GameObject::Create("untouched barrel");
    auto* still = untouched->AddComponent<ResetPivotPositions>();
    still->gameObjectPosition = {4, 4, 4};
    GameObject* crate = GameObject::Create("crate");
    auto* hidden = GameObject::Create("hidden")->AddComponent<ResetHiddenObjects>();
    // The null entry checks that the reset passes over empty places and still shows the crate.
    hidden->onObjectsAfterReset = {crate, nullptr};
    // The first frame already moves the prop to its stored place, which the next check relies on.
    world.Frame(0.02f);
    EXPECT_LT(Vector3::Distance(prop->transform()->localPosition(), {1, 2, 3}), 1e-4f);

    prop->transform()->SetPosition({9, 9, 9});
    untouched->transform()->SetPosition({9, 9, 9});
    crate->SetActive(false);
    // The respawn must get through a live prop, one destroyed just below and a null, and still put
    // the live one back.
    run->resetObjects = {prop, untouched, nullptr};
    world.Destroy(untouched);  // a touched prop that went with an explosion
    run->_bike_spawn();
    // Still hidden at 0.9 s and shown by 1.1 s, which encloses the one-second delay.
    Run(0.9f);
    EXPECT_FALSE(crate->activeSelf());
    Run(0.2f);
    EXPECT_LT(Vector3::Distance(prop->transform()->localPosition(), {1, 2, 3}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(prop->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_TRUE(crate->activeSelf());
}

TEST_F(LevelRun, AFallingPropLetsGoOnTimeAndIsPutBackAfterEightSeconds) {
    GameObject* rock = GameObject::Create("rock");
    auto* body = rock->AddComponent<Rigidbody>();
    // Gravity starts off, so the component itself has to turn it on once rigidBodyOnTime has
    // passed.
    body->SetUseGravity(false);
    GameObject* plankObject = GameObject::Create("plank");
    auto* plank = plankObject->AddComponent<MovementPhatta>();
    auto* reset = rock->AddComponent<ResetAfterSomeTime>();
    reset->objectPositions = {0, 5, -10};
    reset->isRigidBodyOn = true;
    reset->rigidBodyOnTime = 1;
    reset->isPhattaAttach = true;
    reset->phattta = plank;
    reset->rigid = body;
    world.Frame(0.02f);
    EXPECT_FALSE(body->useGravity());
    Run(1.0f);
    EXPECT_TRUE(body->useGravity());
    // Set moving by hand so that the reset has something to stop.
    plank->ismovement = true;
    // Brings the total to 0.02 + 1 + 7.1 = 8.12 s. The eight seconds therefore count from the
    // start, not from the moment the rock is let go.
    Run(7.1f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(plank->ismovement);
    EXPECT_LT(Vector3::Distance(rock->transform()->localPosition(), {0, 5, -10}), 1e-3f);

    // A respawn on level 12 lets it fall again at once and puts it back 6 s later.
    plank->ismovement = true;
    reset->ResetTransformsResetart();
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(plank->ismovement);
    // 5.9 s and then 6.1 s after the call enclose the six-second return.
    Run(5.9f);
    EXPECT_TRUE(body->useGravity());
    Run(0.2f);
    EXPECT_FALSE(body->useGravity());
}
