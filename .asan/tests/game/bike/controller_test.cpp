/*
 * Runs the bike on the test track inside the whole engine runtime and checks its controls, nitro,
 * flip counting and sound. Each test first calls Load, lets some simulated time pass with Run,
 * then presses display buttons or sets the input flags directly and reads the state of the bike,
 * wheels or audio sources. Display buttons respond only after about a second, so tests that press
 * them run 1.2 seconds first, while tests that go through the input object can start sooner. The
 * bike and its sound objects live in the runtime's world, so the pointers to them are good only as
 * long as the runtime is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bikesound.h"
#include "game/bike/circular_slider.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The test track as the game builds it (level run and display included), 50 frames a second.
class BikeRun : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    // Kept apart from SetUp so that a test can change saved choices, such as the environment,
    // between the fresh launch and the building of the track.
    void Load() {
        runtime = std::make_unique<EngineRuntime>();
        bike = test::LoadTestTrack(runtime->world(), true);
        ASSERT_NE(bike, nullptr);
    }
    void Run(float seconds) { test::RunFor(runtime->world(), seconds); }
    // Holds the bike still far above the track at `pitchUp` degrees nose-up for one frame.
    void HoldInAirAt(float pitchUp) {
        // A negative turn about x lifts the nose, and the 180 degree yaw points the bike along −Z,
        // its riding direction.
        Quaternion q = Quaternion::Euler(-pitchUp, 180, 0);
        Vector3 high{0, 30, 0};
        bike->rgdbdy->SetPosition(high);
        bike->rgdbdy->SetRotation(q);
        // Body and transform get the same pose so that neither side carries a stale one into the
        // frame. The velocities are zeroed as well, which makes the change of angle between two
        // calls the only rotation to be measured.
        bike->transform()->SetPositionAndRotation(high, q);
        bike->rgdbdy->SetVelocity(Vector3::zero());
        bike->rgdbdy->SetAngularVelocity(Vector3::zero());
        runtime->world().Frame(0.02f);
    }
    _Input& in() { return *bike->input; }
    UiSystem& ui() { return runtime->ui(); }

    std::unique_ptr<EngineRuntime> runtime;
    BikeController* bike = nullptr;
};

}  // namespace

TEST_F(BikeRun, ButtonsWireOneSecondAfterTheStartAndFollowTheFlagRules) {
    Load();
    // The press comes at 0.5 s and is looked at by 0.6 s, before the wiring. The next press comes
    // at about 1.2 s, after it.
    Run(0.5f);
    ui().PressControl("accelerate");
    Run(0.1f);
    EXPECT_FALSE(in().forward());  // not wired yet
    ui().ReleaseControl("accelerate");
    Run(0.6f);
    ui().PressControl("brake");
    Run(0.05f);
    EXPECT_TRUE(in().brake());
    ui().PressControl("accelerate");  // accelerate clears brake ...
    Run(0.05f);
    EXPECT_TRUE(in().forward());
    EXPECT_FALSE(in().brake());
    // Brake is still held from its first press, so it has to be let go before it can be pressed
    // anew.
    ui().ReleaseControl("brake");
    ui().PressControl("brake");  // ... and brake afterwards sets it again, forward stays
    Run(0.05f);
    EXPECT_TRUE(in().forward());
    EXPECT_TRUE(in().brake());
    // A respawn clears the flags while the fingers stay down.
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    EXPECT_FALSE(in().forward());
    EXPECT_FALSE(in().brake());
}

TEST_F(BikeRun, AfterAWinNoButtonMakesTheBikeAccelerate) {
    Load();
    Run(1.2f);
    // Only the flag is raised, and brake is never pressed below, so a set brake flag cannot come
    // from the rider's own buttons.
    GameManager::instance->isWin = true;
    ui().PressControl("accelerate");
    ui().PressControl("left");
    Run(0.2f);
    EXPECT_FALSE(in().forward());
    EXPECT_FALSE(in().backlean());
    EXPECT_TRUE(in().brake());
}

TEST_F(BikeRun, BrakingWithOneWheelUpFallsThroughToTheDrive) {
    Load();
    Run(1.2f);
    in().AccelerateDown();
    Run(1.0f);
    in().LeanBackDown();
    // Waits at most 100 frames, two seconds, for the lean to lift the front wheel. The assertion
    // after the loop tells a timeout from a real wheelie.
    for (int i = 0; i < 100 && bike->Front_wheel->grounded; ++i)
        Run(0.02f);
    ASSERT_FALSE(bike->Front_wheel->grounded);
    in().BrakeDown();  // pressing brake after accelerate keeps forward held
    Run(0.02f);
    EXPECT_EQ(bike->Rear_wheel->brake_torque, 0.0f);
    EXPECT_EQ(bike->Front_wheel->brake_torque, 0.0f);
}

TEST_F(BikeRun, SnowNitroBurnsWithoutAddingForce) {
    // Must come before Load, so that the track and bike are built with this environment already
    // chosen.
    PrefrencesManager::Shared().lastSelecteEnvironment = 2;
    Load();
    Run(0.2f);
    EXPECT_EQ(bike->nos_boost, 0.0f);
    const float full = bike->nos_cur_amount;
    bike->Start_Nos();
    Run(1.0f);
    // One second of burning takes more than 0.9 from the tank, so the nitro really runs although
    // the boost is zero.
    EXPECT_LT(bike->nos_cur_amount, full - 0.9f);
    EXPECT_TRUE(bike->Nos_active);
    EXPECT_LE(bike->Rear_wheel->motor_torque, bike->motortorque);
}

TEST_F(BikeRun, FlipsAreCountedPast320AndTheNextNeedsAFullTurn) {
    Load();
    Run(0.2f);
    int back = 0, front = 0;
    bike->onBackFlip = [&] { ++back; };
    bike->onFrontFlip = [&] { ++front; };
    // A crest: nose up 60 and back down reports nothing.
    for (float a = 0; a <= 60; a += 10)
        HoldInAirAt(a);
    for (float a = 60; a >= 0; a -= 10)
        HoldInAirAt(a);
    EXPECT_EQ(back + front, 0);
    // Nose up all the way round: reported once past 320, leaving -40.
    float a = 0;
    // The step is added after the pose that fires the callback, so `a` ends 10 past it: a flip
    // reported at 320 leaves 330 here. The total then drops by a full turn, 320 - 360 = -40, and
    // the tolerance of 11 allows for one more step.
    for (; a <= 330 && back == 0; a += 10)
        HoldInAirAt(a);
    EXPECT_EQ(back, 1);
    EXPECT_GT(a, 320.0f);
    EXPECT_NEAR(bike->total_angle, -40.0f, 11.0f);
    // The second back flip needs 360 more.
    const float second = a;
    for (; a <= second + 400 && back == 1; a += 10)
        HoldInAirAt(a);
    EXPECT_EQ(back, 2);
    // Both readings carry the same extra step, so their difference is the angle between the two
    // reports. 350 rather than 360 leaves room for one 10 degree step.
    EXPECT_GE(a - second, 350.0f);
    EXPECT_EQ(front, 0);
}

namespace {
float DrivingVolume(const Bikesound& sound) {
    float sum = 0;
    // Starts at 1 because entry 0 is the idle loop.
    for (std::size_t i = 1; i < sound.enginesounds.size(); ++i)
        sum += sound.enginesounds[i].source->volume;
    return sum;
}
}  // namespace

TEST_F(BikeRun, TheNitroGaugeRoarsWhileTheBurnLasts) {
    Load();
    Run(1.2f);  // the buttons are wired
    ui().PressControl("N2O");
    ui().ReleaseControl("N2O");
    Run(0.5f);
    ASSERT_TRUE(bike->Nos_active);
    ASSERT_TRUE(bike->slider);
    AudioSource* roar = bike->slider->sourceNos.get();
    ASSERT_NE(roar, nullptr);
    ASSERT_TRUE(roar->clip);
    EXPECT_TRUE(roar->isPlaying());
    // Half a second has burned already, so waiting for the full tank size outlasts what is left.
    Run(bike->nos_max_amount);
    EXPECT_FALSE(bike->Nos_active);
    EXPECT_FALSE(roar->isPlaying());
}

TEST_F(BikeRun, AnEngineHeldOpenAgainstTheEndWallStillSounds) {
    Load();
    Run(0.5f);
    // Starts half a unit short of the track's end, facing it, so the bike meets the wall before it
    // can gather speed.
    bike->Enable({0, 4.2f, kTestTrackEndZ - 0.5f}, Quaternion::Euler(0, 180, 0), false);
    in().AccelerateDown();
    Run(2.0f);
    ASSERT_LT(bike->rgdbdy->velocity().magnitude(), 0.5f);  // going nowhere
    Bikesound& sound = *Bikesound::BikesoundInstance;
    EXPECT_LT(sound.enginesounds[0].source->volume, 0.1f);  // the idle gave way ...
    EXPECT_GT(DrivingVolume(sound), 0.4f);                  // ... to a revving engine
}

TEST_F(BikeRun, EachDrivingLoopBendsUpWithTheRevsWhileItIsHeard) {
    Load();
    Run(0.5f);
    Bikesound& sound = *Bikesound::BikesoundInstance;
    struct Heard {
        // The extremes start the wrong way round, so a loop that is never loud enough gives 0 - 10
        // = -10 and fails the spread check instead of passing unnoticed.
        float low = 10, high = 0;
    } heard[4];
    in().AccelerateDown();
    for (int i = 0; i < 250; ++i) {
        Run(0.02f);
        for (std::size_t k = 1; k < 4; ++k) {
            const AudioSource& s = *sound.enginesounds[k].source;
            // A loop faded below 0.2 is drowned by the others, so its pitch does not count.
            if (s.volume < 0.2f) continue;
            heard[k].low = std::fmin(heard[k].low, s.pitch);
            heard[k].high = std::fmax(heard[k].high, s.pitch);
        }
    }
    for (std::size_t k = 1; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "loop " << k);
        EXPECT_GT(heard[k].high - heard[k].low, 0.1f) << "not one droning pitch";
        EXPECT_GT(heard[k].low, 0.7f);
        EXPECT_LT(heard[k].high, 1.5f);
    }
    // Through the cross-fades the note keeps climbing: each loop is heard higher than the
    // one below it ends.
    EXPECT_GT(heard[2].high * 5600, heard[1].high * 3200);
    EXPECT_GT(heard[3].high * 8400, heard[2].high * 5600);
}

TEST_F(BikeRun, ALandingThumpsAndACrashSilencesTheEngine) {
    Load();
    Run(1.2f);
    // Returns the largest rise in busy voices over the count at entry, not a number of thumps. It
    // looks after every frame because a short sound can end before the period does, and a voice
    // already busy at entry does not count.
    const auto thumpsDuring = [&](float seconds) {
        const int before = runtime->audio().voicesInUse();
        int most = before;
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            Run(0.02f);
            most = std::max(most, runtime->audio().voicesInUse());
        }
        return most - before;
    };
    EXPECT_EQ(thumpsDuring(0.5f), 0);  // standing still: nothing
    const Vector3 high = bike->transform()->position() + Vector3(0, 3, 0);
    // Lifts the bike three units through both body and transform, keeping them in step, and lets
    // it drop.
    bike->rgdbdy->SetPosition(high);
    bike->transform()->SetPosition(high);
    Run(0.1f);
    ASSERT_TRUE(bike->In_Air);
    EXPECT_GE(thumpsDuring(1.0f), 1);
    ASSERT_FALSE(bike->In_Air);

    in().AccelerateDown();
    Run(1.0f);
    Bikesound& sound = *Bikesound::BikesoundInstance;
    // Makes sure the driving loops are audible first, otherwise the silence after the crash would
    // prove nothing.
    ASSERT_GT(DrivingVolume(sound), 0.3f);
    bike->Death();
    EXPECT_GE(thumpsDuring(0.1f), 1);  // the crash
    for (const auto& e : sound.enginesounds)
        EXPECT_FALSE(e.source->isPlaying());
    // Back on its wheels the engine comes back.
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    Run(0.5f);
    EXPECT_TRUE(sound.enginesounds[0].source->isPlaying());
}
