#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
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
    void Load() {
        runtime = std::make_unique<EngineRuntime>();
        bike = test::LoadTestTrack(runtime->world(), true);
        ASSERT_NE(bike, nullptr);
    }
    void Run(float seconds) { test::RunFor(runtime->world(), seconds); }
    // Holds the bike still far above the track at `pitchUp` degrees nose-up for one frame.
    void HoldInAirAt(float pitchUp) {
        Quaternion q = Quaternion::Euler(-pitchUp, 180, 0);
        Vector3 high{0, 30, 0};
        bike->rgdbdy->SetPosition(high);
        bike->rgdbdy->SetRotation(q);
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
    for (int i = 0; i < 100 && bike->Front_wheel->grounded; ++i)
        Run(0.02f);
    ASSERT_FALSE(bike->Front_wheel->grounded);
    in().BrakeDown();  // pressing brake after accelerate keeps forward held
    Run(0.02f);
    EXPECT_EQ(bike->Rear_wheel->brake_torque, 0.0f);
    EXPECT_EQ(bike->Front_wheel->brake_torque, 0.0f);
}

TEST_F(BikeRun, SnowNitroBurnsWithoutAddingForce) {
    PrefrencesManager::Shared().lastSelecteEnvironment = 2;
    Load();
    Run(0.2f);
    EXPECT_EQ(bike->nos_boost, 0.0f);
    const float full = bike->nos_cur_amount;
    bike->Start_Nos();
    Run(1.0f);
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
    EXPECT_GE(a - second, 350.0f);
    EXPECT_EQ(front, 0);
}
