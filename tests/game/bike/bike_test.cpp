#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/level/track_pieces.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/test_track_scene.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The test track with the starter bike, stepped at 50 frames per second.
class TestTrack : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        world.AddSubsystem(&physics);
        bike = test::LoadTestTrack(world);
        ASSERT_NE(bike, nullptr);
        Run(1.5f);  // settle on the suspension
    }
    void Run(float seconds) { test::RunFor(world, seconds); }
    template <class Pred>
    float RunUntil(Pred pred, float limit) {
        float t = 0;
        while (!pred() && t < limit) {
            world.Frame(0.02f);
            t += 0.02f;
        }
        return t;
    }
    _Input& in() { return *bike->input; }
    Vector3 pos() { return bike->transform()->position(); }
    float speed() { return bike->rgdbdy->velocity().magnitude(); }

    PhysicsWorld physics;  // outlives the world's objects
    World world;
    BikeController* bike = nullptr;
};

// A fresh launch on the test track (alone, or as the game builds it) with the garage's bike
// `bikeNumber` (the record's own choice when negative), `settle` seconds after it loaded: for
// tests that ride one fresh track after another.
class FreshTrack {
    struct Launch {
        explicit Launch(int bikeNumber) {
            test::FreshLaunch();
            if (bikeNumber >= 0) PrefrencesManager::Shared().selectedBike.bikeNumber = bikeNumber;
        }
    } launch_;

  public:
    FreshTrack(int bikeNumber, bool asTheGameBuildsIt, float settle)
        : launch_(bikeNumber), bike(test::LoadTestTrack(track.world, asTheGameBuildsIt)) {
        if (bike) test::RunFor(world, settle);
    }
    test::TrackWorld track;
    World& world = track.world;
    BikeController* bike;
};

}  // namespace

TEST_F(TestTrack, BikeRestsOnBothWheelsWithoutBouncing) {
    EXPECT_TRUE(bike->Front_wheel->grounded);
    EXPECT_TRUE(bike->Rear_wheel->grounded);
    for (Wheel* w : {bike->Front_wheel.get(), bike->Rear_wheel.get()}) {
        EXPECT_GT(w->spring_length, w->min_length);
        EXPECT_LT(w->spring_length, w->max_length);
    }
    EXPECT_LT(speed(), 0.05f);
    EXPECT_NEAR(pos().x, 0.0f, 1e-4f);
    const float y0 = pos().y;
    Run(1.0f);
    EXPECT_NEAR(pos().y, y0, 0.01f);
    EXPECT_FALSE(bike->In_Air);
}

TEST_F(TestTrack, AccelerateRunsTowardsMinusZAndCapsTheSpeed) {
    in().AccelerateDown();
    Run(1.0f);
    EXPECT_LT(pos().z, -2.0f);
    EXPECT_GT(speed(), 5.0f);
    RunUntil([&] { return pos().z < TrackMarks::slopeStartZ + 8.0f; }, 5.0f);  // still flat
    EXPECT_GT(speed(), bike->maxVelocityMagnitude * 0.9f);
    EXPECT_LE(speed(), bike->maxVelocityMagnitude * 1.05f);
    EXPECT_NEAR(pos().x, 0.0f, 1e-3f);
    // Braking on both wheels stops it within a few metres.
    in().AccelerateUp();
    in().BrakeDown();
    float t = RunUntil([&] { return speed() < 0.5f; }, 6.0f);
    EXPECT_LT(t, 2.0f);
    EXPECT_TRUE(bike->Front_wheel->grounded && bike->Rear_wheel->grounded);
}

TEST_F(TestTrack, ClimbsTheThirtyDegreeSlope) {
    in().AccelerateDown();
    float t = RunUntil([&] { return pos().z < TrackMarks::slopeTopZ - 3.0f; }, 12.0f);
    EXPECT_LT(t, 10.0f);
    EXPECT_GT(pos().y, TrackMarks::plateauY - 0.5f);
}

TEST_F(TestTrack, BackLeanLiftsTheFrontWheel) {
    in().AccelerateDown();
    Run(1.0f);
    in().LeanBackDown();
    float t = RunUntil([&] { return !bike->Front_wheel->grounded; }, 2.0f);
    EXPECT_LT(t, 1.5f);
    EXPECT_TRUE(bike->Rear_wheel->grounded);
    EXPECT_FALSE(bike->In_Air);
}

TEST_F(TestTrack, BackLeanInTheAirFlipsTheBikeAndCountsOnce) {
    // Throw the bike high above the flat, then hold back lean.
    bike->rgdbdy->SetPosition(pos() + Vector3(0, 12, 0));
    bike->transform()->SetPosition(pos() + Vector3(0, 12, 0));
    bike->rgdbdy->SetVelocity({0, 6, -10});
    world.Frame(0.02f);
    world.Frame(0.02f);
    ASSERT_TRUE(bike->In_Air);
    int flipsSeen = 0;
    bike->onBackFlip = [&] { ++flipsSeen; };
    in().LeanBackDown();
    float t = RunUntil([&] { return bike->backFlips() > 0; }, 3.0f);
    EXPECT_EQ(bike->backFlips(), 1);
    EXPECT_EQ(flipsSeen, 1);
    EXPECT_EQ(bike->frontFlips(), 0);
    EXPECT_GT(t, 0.6f);
    EXPECT_LT(t, 1.6f);
}

TEST_F(TestTrack, NitroBurnsOneUnitPerSecondAndRefillsSlowly) {
    const float full = bike->nos_cur_amount;
    in().AccelerateDown();
    bike->Start_Nos();
    Run(1.0f);
    EXPECT_TRUE(bike->Nos_active);
    EXPECT_NEAR(bike->nos_cur_amount, full - 1.0f, 0.05f);
    EXPECT_GT(bike->cur_nos_boost, 0);
    Run(full);  // empty, then refilling at a seventh of the pace
    // Stop on the flat: the slow-motion stretch further on would slow the refill's clock.
    in().AccelerateUp();
    in().BrakeDown();
    EXPECT_FALSE(bike->Nos_active);
    EXPECT_EQ(bike->cur_nos_boost, 0);
    const float low = bike->nos_cur_amount;
    Run(7.0f);
    EXPECT_NEAR(bike->nos_cur_amount - low, 1.0f, 0.05f);
}

TEST_F(TestTrack, FrontLeanLiftsTheRearWheelMoreGently) {
    in().AccelerateDown();
    Run(2.0f);
    in().AccelerateUp();
    in().LeanForwardDown();
    float t = RunUntil([&] { return !bike->Rear_wheel->grounded; }, 2.0f);
    EXPECT_LT(t, 2.0f);
    EXPECT_TRUE(bike->Front_wheel->grounded);
    EXPECT_FLOAT_EQ(bike->Rear_wheel->pushup_multiplier, bike->pushup_multiplier / 1.4f);
}

TEST_F(TestTrack, NitroInTheAirBurnsButDrivesOnlyOnceAWheelTouches) {
    bike->rgdbdy->SetPosition(pos() + Vector3(0, 6, 0));
    bike->transform()->SetPosition(pos() + Vector3(0, 6, 0));
    world.Frame(0.02f);
    world.Frame(0.02f);
    ASSERT_TRUE(bike->In_Air);
    const float full = bike->nos_cur_amount;
    bike->Start_Nos();
    Run(0.3f);
    ASSERT_TRUE(bike->In_Air);
    EXPECT_LT(bike->nos_cur_amount, full - 0.2f);
    EXPECT_TRUE(bike->Nos_active);
    EXPECT_EQ(bike->Rear_wheel->motor_torque, 0.0f);  // no boosted drive in the air
    RunUntil([&] { return !bike->In_Air; }, 3.0f);
    Run(0.1f);
    EXPECT_GT(bike->Rear_wheel->motor_torque, bike->motortorque);  // drive + boost on the ground
}

TEST_F(TestTrack, TheForwardPushVolumeCarriesTheBikeWhileInside) {
    const Vector3 inside{0, kTestTrackStart.y, TrackMarks::pushVolumeZ + 3.0f};
    bike->Enable(inside, Quaternion::Euler(0, 180, 0), false);
    Run(0.5f);
    const float z0 = pos().z;
    Run(1.0f);  // no throttle: only the volume moves it
    EXPECT_NEAR(z0 - pos().z, 3.0f, 0.6f);
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);  // outside: stays put
    Run(0.5f);
    const float z1 = pos().z;
    Run(1.0f);
    EXPECT_NEAR(pos().z, z1, 0.1f);
}

TEST_F(TestTrack, JumpLeavesTheGroundAndIgnoresRepeats) {
    // How high the bike hops from the start when `press` pushes the jump buttons.
    auto hop = [&](auto press) {
        bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
        Run(1.0f);
        const float ground = pos().y;
        float peak = ground;
        bool flew = false;
        for (int i = 0; i < 75; ++i) {
            press(i);
            world.Frame(0.02f);
            flew |= bike->In_Air;
            peak = std::fmax(peak, pos().y);
        }
        EXPECT_TRUE(flew);
        EXPECT_FALSE(bike->In_Air);  // back down
        return peak - ground;
    };
    const float once = hop([&](int i) {
        if (i == 0) bike->Jump_Up();
    });
    EXPECT_GT(once, 0.05f);
    // Pressed again while the first push is still going, and again in the air: the same hop
    // (a second push would add as much again, several times the height).
    const float mashed = hop([&](int i) {
        if (i == 0 || i == 1 || bike->In_Air) bike->Jump_Up();
    });
    EXPECT_NEAR(mashed, once, once * 0.1f);
}

TEST_F(TestTrack, ABurnOnTheGroundLeavesJumpsAndFlipsWorking) {
    in().AccelerateDown();
    Run(0.5f);
    bike->Start_Nos();
    bike->nos_cur_amount = 10;  // a burn that outlasts the test
    Run(0.3f);
    ASSERT_TRUE(bike->Nos_active);
    ASSERT_GT(bike->Rear_wheel->motor_torque, bike->motortorque);  // the boosted drive
    // A jump takes off, and the bike comes back down as from any hop instead of hovering.
    const float ground = pos().y;
    bike->Jump_Up();
    EXPECT_LT(RunUntil([&] { return bike->In_Air; }, 1.0f), 0.3f);
    float peak = ground;
    const float flight = RunUntil(
        [&] {
            peak = std::fmax(peak, pos().y);
            return !bike->In_Air;
        },
        2.0f);
    EXPECT_LT(flight, 1.2f);
    EXPECT_LT(peak - ground, 2.5f);
    EXPECT_FALSE(bike->gameObject()->world().routines().IsRunning(bike->JumpUp_corout));
    // Thrown up high, the burning bike turns with the lean and counts the flip.
    bike->rgdbdy->SetPosition(pos() + Vector3(0, 12, 0));
    bike->transform()->SetPosition(pos() + Vector3(0, 12, 0));
    bike->rgdbdy->SetVelocity({0, 6, -10});
    Run(0.1f);
    ASSERT_TRUE(bike->In_Air);
    in().LeanBackDown();
    RunUntil([&] { return bike->backFlips() > 0; }, 2.5f);
    EXPECT_EQ(bike->backFlips(), 1);
    EXPECT_TRUE(bike->Nos_active);
}

TEST_F(TestTrack, AfterABurnTheThrottleHoldsTheBikeToItsTopSpeed) {
    bike->Enable(kTestTrackStart + Vector3(0, 0, 8), Quaternion::Euler(0, 180, 0), false);
    Run(0.5f);
    in().AccelerateDown();
    Run(0.5f);
    bike->Start_Nos();
    bike->nos_cur_amount = 1.0f;
    float fastest = 0;
    RunUntil(
        [&] {
            fastest = std::fmax(fastest, speed());
            return !bike->Nos_active;
        },
        2.0f);
    EXPECT_GT(fastest, bike->maxVelocityMagnitude);  // the burn took it past the top speed
    EXPECT_EQ(bike->Front_wheel->motor_torque, 0.0f);
    EXPECT_EQ(bike->Rear_wheel->motor_torque, 0.0f);
    Run(1.0f);
    ASSERT_GT(pos().z, TrackMarks::slopeStartZ);  // still on the flat
    EXPECT_LE(speed(), bike->maxVelocityMagnitude * 1.05f);
    EXPECT_GT(speed(), bike->maxVelocityMagnitude * 0.8f);
}

TEST_F(TestTrack, DeathReleasesAndEnableRestores) {
    const auto locks = bike->rgdbdy->constraints();
    in().AccelerateDown();
    Run(0.5f);
    bike->Death();
    EXPECT_TRUE(bike->isdead);
    EXPECT_FALSE(bike->Front_wheel->enabled());
    EXPECT_EQ(bike->rgdbdy->constraints(), RigidbodyConstraints::None);
    Run(0.5f);
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    EXPECT_FALSE(bike->isdead);
    EXPECT_TRUE(bike->Front_wheel->enabled());
    EXPECT_EQ(bike->rgdbdy->constraints(), locks);
    EXPECT_FALSE(in().forward());  // the control state was reset
    Run(1.0f);
    EXPECT_LT(speed(), 0.2f);
    EXPECT_NEAR(pos().z, kTestTrackStart.z, 0.3f);
}

TEST_F(TestTrack, ACrashedBikeFallsOnItsSideAndStops) {
    in().AccelerateDown();
    RunUntil([&] { return speed() > bike->maxVelocityMagnitude * 0.95f; }, 4.0f);
    ASSERT_GT(pos().z, TrackMarks::slopeStartZ + 20.0f);  // room on the flat to slide
    const float rideHeight = pos().y;
    bike->Death();
    float lowest = rideHeight;
    const float t = RunUntil(
        [&] {
            lowest = std::fmin(lowest, pos().y);
            return speed() < 0.2f;
        },
        4.0f);
    EXPECT_LT(t, 3.0f);
    Run(0.5f);
    EXPECT_LT(speed(), 0.2f);  // it stays stopped
    EXPECT_LT(std::fabs(bike->transform()->up().y), 0.5f) << "lying on its side";
    EXPECT_GT(lowest, rideHeight - 0.2f) << "never sunk into the track";
    // Respawned, it rides on its wheels again.
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    Run(1.0f);
    EXPECT_TRUE(bike->Front_wheel->grounded && bike->Rear_wheel->grounded);
    EXPECT_GT(bike->transform()->up().y, 0.99f);
    EXPECT_NEAR(pos().y, rideHeight, 0.05f);
}

TEST_F(TestTrack, AHardLandingNeverThrowsTheBikeUpFasterThanItCameDown) {
    for (float height : {3.0f, 8.0f, 15.0f}) {
        bike->Enable(kTestTrackStart + Vector3(0, height, 0), Quaternion::Euler(0, 180, 0), false);
        float impact = 0, rebound = 0, falling = 0;
        bool fell = false;
        for (int i = 0; i < 150; ++i) {
            world.Frame(0.02f);
            const float vy = bike->rgdbdy->velocity().y;
            fell |= bike->In_Air;
            if (fell && !bike->In_Air && impact == 0) impact = falling;
            if (impact > 0) rebound = std::fmax(rebound, vy);
            falling = -vy;
        }
        EXPECT_GT(impact, 0.0f) << height;
        EXPECT_LT(rebound, impact * 0.5f) << "dropped from " << height << " m";
        // From a sensible height it also comes to rest on both wheels.
        if (height <= 8.0f) {
            EXPECT_TRUE(bike->Front_wheel->grounded && bike->Rear_wheel->grounded) << height;
        }
    }
}

TEST(Wheel, NeverTouchingGroundHangsAtRestAndPushesNothing) {
    PhysicsWorld physics;
    World world;
    world.AddSubsystem(&physics);
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    body->AddComponent<BoxCollider>();
    GameObject* anchor = GameObject::Create("anchor", body->transform());
    GameObject* visual = GameObject::Create("visual", body->transform());
    auto* w = anchor->AddComponent<Wheel>();
    w->Visual_Wheel = visual->transform();
    w->detectionlayer = LayerMask::GetMask("ground").value;
    GameObject* otherAnchor = GameObject::Create("other", body->transform());
    auto* other = otherAnchor->AddComponent<Wheel>();
    for (int i = 0; i < 200; ++i) {
        w->Push_Up(false, 0, other);
        world.Frame(0.02f);
    }
    EXPECT_FALSE(w->grounded);
    EXPECT_FLOAT_EQ(w->spring_length, w->max_length);
    EXPECT_TRUE(w->Final_Force == Vector3::zero());
    EXPECT_NEAR(visual->transform()->localPosition().y, -w->rest_length, 1e-3f);
}

namespace {

// Puts the bike on the flat `runUp` metres before the loop's foot, at rest.
void PlaceBeforeTheLoop(BikeController* bike, engine::World& world, float runUp) {
    bike->Enable({0, 0.2f, TrackMarks::loopZ + runUp}, Quaternion::Euler(0, 180, 0), false);
    test::RunFor(world, 0.5f);
}

engine::MeshCollider* LoopQuarter(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<engine::MeshCollider>() : nullptr;
}

}  // namespace

TEST(TestTrackLoop, EveryBikeRidesRoundAndOnCountingOneBackFlip) {
    struct Case {
        int bike;
        float runUp;
    };
    for (Case c : {Case{0, 12}, Case{0, 40}, Case{1, 12}, Case{1, 40}, Case{2, 12}, Case{2, 40},
                   Case{3, 12}, Case{3, 40}}) {
        SCOPED_TRACE(testing::Message() << "bike " << c.bike << ", run-up " << c.runUp << " m");
        FreshTrack ride(c.bike, false, 0.1f);  // the track's own start has placed the bike
        World& world = ride.world;
        BikeController* bike = ride.bike;
        ASSERT_NE(bike, nullptr);
        PlaceBeforeTheLoop(bike, world, c.runUp);
        bike->input->AccelerateDown();
        float fastestInside = 0, t = 0;
        while (bike->transform()->position().z > TrackMarks::loopZ - 15 && t < 8) {
            world.Frame(0.02f);
            t += 0.02f;
            if (bike->transform()->position().y > 1)
                fastestInside = std::fmax(fastestInside, bike->rgdbdy->velocity().magnitude());
        }
        EXPECT_LT(t, 8.0f) << "never left the loop";
        EXPECT_EQ(bike->backFlips(), 1);
        EXPECT_EQ(bike->frontFlips(), 0);
        EXPECT_FALSE(bike->isdead);
        EXPECT_TRUE(bike->Front_wheel->grounded && bike->Rear_wheel->grounded);
        EXPECT_NEAR(bike->transform()->position().y, 0.0f, 0.3f);
        // Carried round by the ground, never shot along it.
        EXPECT_LT(fastestInside, bike->maxVelocityMagnitude * 1.05f);
    }
}

// Bottomed out all the way round (a loop this tight at nitro speed outweighs any spring), the
// wheels still carry the bike round the smooth loop: no step takes more than a little speed.
TEST(TestTrackLoop, EveryBikeTakesTheLoopOnNitroWithoutBeingStopped) {
    for (int b = 0; b < kBikeCount; ++b) {
        SCOPED_TRACE(testing::Message() << "bike " << b);
        FreshTrack ride(b, false, 0.1f);
        World& world = ride.world;
        BikeController* bike = ride.bike;
        ASSERT_NE(bike, nullptr);
        PlaceBeforeTheLoop(bike, world, 25);
        bike->input->AccelerateDown();
        bike->Start_Nos();
        float t = 0, last = 0, worstStep = 0, fastest = 0;
        while (bike->transform()->position().z > TrackMarks::loopZ - 15 && t < 8) {
            world.Frame(0.02f);
            t += 0.02f;
            const float v = bike->rgdbdy->velocity().magnitude();
            if (bike->transform()->position().y > 1) {
                worstStep = std::fmax(worstStep, last - v);
                fastest = std::fmax(fastest, v);
            }
            last = v;
        }
        ASSERT_LT(t, 8.0f) << "never left the loop";
        EXPECT_GT(fastest, bike->maxVelocityMagnitude);  // on the burn
        EXPECT_LT(worstStep, 5.0f);
        EXPECT_EQ(bike->backFlips(), 1);
        EXPECT_FALSE(bike->isdead);
    }
}

TEST_F(TestTrack, TheLoopsLowerQuartersTakeTurnsColliding) {
    engine::MeshCollider* entry = LoopQuarter("loop entry");
    engine::MeshCollider* exit = LoopQuarter("loop exit");
    ASSERT_TRUE(entry && exit);
    EXPECT_TRUE(entry->enabled());
    EXPECT_FALSE(exit->enabled());
    PlaceBeforeTheLoop(bike, world, 30);
    in().AccelerateDown();
    RunUntil([&] { return pos().z < TrackMarks::loopZ - 15; }, 8);
    ASSERT_EQ(bike->backFlips(), 1);
    EXPECT_FALSE(entry->enabled());
    EXPECT_TRUE(exit->enabled());
    // Riding in again (after a respawn, say) finds the entry quarter back.
    PlaceBeforeTheLoop(bike, world, 30);
    in().AccelerateDown();
    RunUntil([&] { return pos().z < TrackMarks::loopZ + 2; }, 4);
    EXPECT_TRUE(entry->enabled());
    EXPECT_FALSE(exit->enabled());
}

TEST_F(TestTrack, TooSlowForTheLoopRollsBackOutOfIt) {
    PlaceBeforeTheLoop(bike, world, 8);
    in().AccelerateDown();
    RunUntil([&] { return pos().z < TrackMarks::loopZ + 2; }, 3);
    in().AccelerateUp();
    float highest = 0;
    RunUntil(
        [&] {
            highest = std::fmax(highest, pos().y);
            return pos().z > TrackMarks::loopZ + 3;
        },
        6);
    EXPECT_GT(highest, 1.0f);  // it did climb some way
    EXPECT_GT(pos().z, TrackMarks::loopZ + 3);
    EXPECT_LT(pos().y, 0.5f);
    EXPECT_EQ(bike->backFlips() + bike->frontFlips(), 0);
    EXPECT_FALSE(bike->isdead);
}

namespace {

// The whole track as the game builds it, the throttle held from the start.
class TestTrackRide : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(bike, nullptr);
        bike->input->AccelerateDown();
    }
    FreshTrack ride{-1, true, 1.5f};
    World& world = ride.world;
    BikeController* bike = ride.bike;
};

}  // namespace

// Over the kickers, through the nitro pad's long burn, over the moving platform and round the
// loop to the end wall.
TEST_F(TestTrackRide, ThrottleAloneRidesTheWholeTrackToTheEndWall) {
    float highest = 0, lowest = 0;
    for (int i = 0; i < 45 * 50; ++i) {
        world.Frame(0.02f);
        highest = std::fmax(highest, bike->transform()->position().y);
        lowest = std::fmin(lowest, bike->transform()->position().y);
    }
    EXPECT_LT(bike->transform()->position().z, kTestTrackEndZ);
    EXPECT_LT(highest, 15.0f);  // the loop's top is the highest ground
    EXPECT_GT(lowest, -1.0f);   // never down in a gap
    EXPECT_FALSE(bike->isdead);
}

// Then the throttle stays open against the end wall for a minute and a half: the bike keeps to
// its plane, upright on its wheels, instead of slowly rolling over onto its side.
TEST_F(TestTrackRide, ABikeHeldAgainstTheEndWallStaysUprightInItsPlane) {
    test::RunFor(world, 45);
    ASSERT_LT(bike->transform()->position().z, kTestTrackEndZ);
    float widest = 0, lowest = 1;
    for (int i = 0; i < 90 * 50; ++i) {
        world.Frame(0.02f);
        widest = std::fmax(widest, std::fabs(bike->transform()->position().x));
        lowest = std::fmin(lowest, bike->transform()->up().y);
    }
    EXPECT_FALSE(bike->isdead);
    EXPECT_LT(widest, 1e-3f);
    EXPECT_LT(std::fabs(bike->transform()->up().x), 1e-3f);
    EXPECT_LT(std::fabs(bike->transform()->forward().x), 1e-3f);
    EXPECT_GT(lowest, 0.9f);
}

TEST(TestTrackNitro, EachFiringLogsTheNitroFunnelStepWhenTheLoggerExists) {
    engine::RecordingAnalytics events;
    engine::Analytics::SetService(&events);
    for (bool asTheGameBuildsIt : {false, true}) {
        SCOPED_TRACE(asTheGameBuildsIt ? "with the logger" : "without a logger");
        test::FreshLaunch();
        PrefrencesManager::Shared().lastSelecteLevel = 2;
        test::TrackWorld track;
        World& world = track.world;
        BikeController* bike = test::LoadTestTrack(world, asTheGameBuildsIt);
        ASSERT_NE(bike, nullptr);
        test::RunFor(world, 0.5f);
        const std::size_t before = events.events().size();
        bike->Start_Nos();
        test::RunFor(world, 0.5f);
        bike->Start_Nos();  // fired again before the tank is empty
        test::RunFor(world, 0.5f);
        EXPECT_TRUE(bike->Nos_active);
        if (!asTheGameBuildsIt) {
            EXPECT_EQ(events.events().size(), before);
            continue;
        }
        ASSERT_EQ(events.events().size(), before + 2);
        for (std::size_t i = before; i < events.events().size(); ++i) {
            EXPECT_EQ(events.events()[i].name, "nitro_counter0_Level3");
            EXPECT_TRUE(events.events()[i].standard);
        }
    }
    engine::Analytics::SetService(nullptr);
}

namespace {

// A long flat and one bike, as a level would spawn it, for riding a bike at length.
BikeController* LoadFlat(World& world, int bikeNumber) {
    world.scenes().Register(kFirstGameplayScene, "Flat", [bikeNumber] {
        TrackPiece("flat", {{20, 0}, {-800, 0}}, Color::white(), 0);
        GameObject* b = BuildBike(bikeNumber, 0);
        b->transform()->SetPositionAndRotation(kTestTrackStart, Quaternion::Euler(0, 180, 0));
    });
    world.scenes().LoadSceneNow(kFirstGameplayScene);
    BikeController* bike = Singleton<BikeController>::instance.get();
    test::RunFor(world, 1.5f);
    return bike;
}

// A fresh launch and a long flat with the garage's bike `bikeNumber`, settled: for riding each
// bike in turn.
class FreshFlat {
    struct Launch {
        Launch() { test::FreshLaunch(); }
    } launch_;

  public:
    explicit FreshFlat(int bikeNumber) : bike(LoadFlat(track.world, bikeNumber)) {}
    test::TrackWorld track;
    World& world = track.world;
    BikeController* bike;
};

float PitchUp(const BikeController& bike) {
    const Vector3 f = bike.transform()->forward();
    return std::atan2(f.y, -f.z) * 57.29578f;
}

}  // namespace

// A player who looks every tenth of a second and presses the lean while the bike is (about to
// be) below the angle they aim for, and lets go above it, holds a wheelie (throttle open) and a
// stoppie (throttle shut) on every bike.
TEST(BikeTunings, EveryBikeHoldsAFeatheredWheelieAndStoppie) {
    struct Case {
        bool stoppie;
        float aim;  // degrees; a stoppie needs more than the suspension's own dive
    };
    for (int b = 0; b < kBikeCount; ++b) {
        for (Case c : {Case{false, 20}, Case{true, 27}}) {
            SCOPED_TRACE(testing::Message()
                         << "bike " << b << (c.stoppie ? " stoppie" : " wheelie"));
            FreshFlat flat(b);
            BikeController* bike = flat.bike;
            ASSERT_NE(bike, nullptr);
            _Input& in = *bike->input;
            in.AccelerateDown();
            test::RunFor(flat.world, 1.5f);
            if (c.stoppie) in.AccelerateUp();
            Wheel& lifted = c.stoppie ? *bike->Rear_wheel : *bike->Front_wheel;
            const float sign = c.stoppie ? -1.0f : 1.0f;
            bool leaning = false;
            float up = 0, air = 0, lowest = 90, highest = -90;
            for (int i = 0; i < 200; ++i) {
                if (i % 5 == 0) {
                    const float rate = sign * bike->rgdbdy->angularVelocity().x * 57.29578f;
                    const bool want = sign * PitchUp(*bike) + 0.2f * rate < c.aim;
                    if (want != leaning) {
                        leaning = want;
                        if (c.stoppie)
                            leaning ? in.LeanForwardDown() : in.LeanForwardUp();
                        else
                            leaning ? in.LeanBackDown() : in.LeanBackUp();
                    }
                }
                flat.world.Frame(0.02f);
                if (!lifted.grounded) up += 0.02f;
                if (bike->In_Air) air += 0.02f;
                if (i > 25) {
                    lowest = std::fmin(lowest, sign * PitchUp(*bike));
                    highest = std::fmax(highest, sign * PitchUp(*bike));
                }
            }
            EXPECT_GT(up, 2.5f) << "held up for most of the 4 s";
            EXPECT_LT(air, 0.1f) << "never thrown off the ground";
            EXPECT_GT(lowest, -5.0f);
            EXPECT_LT(highest, 50.0f) << "never near the point of no return";
            EXPECT_FALSE(bike->isdead) << "the rider's back and head never touch the ground";
        }
    }
}

// Throttle and lean back held until the wheelie goes over: every bike comes down on its rider's
// back and is down by itself, not left sitting on its tail.
TEST(BikeTunings, EveryBikeLoopedOverFromAWheelieCrashes) {
    for (int b = 0; b < kBikeCount; ++b) {
        SCOPED_TRACE(testing::Message() << "bike " << b);
        FreshFlat flat(b);
        BikeController* bike = flat.bike;
        ASSERT_NE(bike, nullptr);
        bike->input->AccelerateDown();
        bike->input->LeanBackDown();
        float steepest = 0;
        for (int i = 0; i < 250 && !bike->isdead; ++i) {
            flat.world.Frame(0.02f);
            steepest = std::fmax(steepest, PitchUp(*bike));
        }
        EXPECT_TRUE(bike->isdead);
        EXPECT_GT(steepest, 80.0f) << "it went over before it was down";
    }
}

TEST(BikeTunings, EveryBikeBrakesFromTopSpeedInAboutASecondAndStaysStopped) {
    float slowestStop = 0, quickestStop = 10;
    for (int b = 0; b < kBikeCount; ++b) {
        SCOPED_TRACE(testing::Message() << "bike " << b);
        FreshFlat flat(b);
        BikeController* bike = flat.bike;
        ASSERT_NE(bike, nullptr);
        auto speed = [&] { return bike->rgdbdy->velocity().magnitude(); };
        bike->input->AccelerateDown();
        for (int i = 0; i < 300 && speed() < bike->maxVelocityMagnitude * 0.97f; ++i)
            flat.world.Frame(0.02f);
        // Released at the top speed, whatever the drive did in the last step.
        bike->input->AccelerateUp();
        bike->input->BrakeDown();
        float t = 0;
        while (speed() > 0.5f && t < 3) {
            flat.world.Frame(0.02f);
            t += 0.02f;
        }
        EXPECT_GT(t, 0.7f);
        EXPECT_LT(t, 1.3f);
        slowestStop = std::fmax(slowestStop, t);
        quickestStop = std::fmin(quickestStop, t);
        test::RunFor(flat.world, 1.0f);
        EXPECT_LT(speed(), 0.3f) << "no crawl against the brakes";
    }
    EXPECT_GT(slowestStop - quickestStop, 0.1f) << "the bikes' brakes differ";
}

// Under nitro the normalized speed still runs up to about 1 (the engine note and the rider's
// crouch follow it), and the bikes differ the way the garage promises: each faster, quicker off
// the line and longer on nitro than the one before.
TEST(BikeTunings, TheBikesClimbFromDuneHopperToStormRider) {
    float lastTop = 0, lastBurn = 0, lastTime = 100;
    for (int b = 0; b < kBikeCount; ++b) {
        SCOPED_TRACE(testing::Message() << "bike " << b);
        FreshFlat flat(b);
        BikeController* bike = flat.bike;
        ASSERT_NE(bike, nullptr);
        auto speed = [&] { return bike->rgdbdy->velocity().magnitude(); };
        bike->input->AccelerateDown();
        float t = 0;
        while (speed() < 14.0f && t < 5) {
            flat.world.Frame(0.02f);
            t += 0.02f;
        }
        EXPECT_LT(t, lastTime) << "0 to 14 m/s quicker";
        lastTime = t;
        test::RunFor(flat.world, 1.5f);
        EXPECT_GT(bike->Normalized_speed(), 0.9f);
        EXPECT_LE(bike->Normalized_speed(), 1.05f);
        EXPECT_GT(bike->maxVelocityMagnitude, lastTop);
        lastTop = bike->maxVelocityMagnitude;
        EXPECT_GT(bike->nos_max_amount, lastBurn);
        lastBurn = bike->nos_max_amount;
        bike->Start_Nos();
        float fastest = 0, lowestNormalized = 10;
        for (int i = 0; i < 100; ++i) {
            flat.world.Frame(0.02f);
            fastest = std::fmax(fastest, speed());
            if (i > 50) lowestNormalized = std::fmin(lowestNormalized, bike->Normalized_speed());
        }
        EXPECT_GT(fastest, bike->maxVelocityMagnitude + 2.0f) << "nitro is felt";
        EXPECT_GT(lowestNormalized, 0.8f) << "the engine note does not drop under nitro";
        EXPECT_LE(fastest / (bike->maxVelocityMagnitude + bike->nos_boost), 1.05f);
    }
}

// A burn holds a wheelie up on the rear wheel: the throttle cannot shut its drive off, so the
// forward lean must bring the front down, on every bike, without looping over. The same wheelie
// left alone stays up: the lean, not the bike's own settling, brought it down.
TEST(BikeTunings, TheForwardLeanBringsABurningWheelieDown) {
    for (int b = 0; b < kBikeCount; ++b) {
        for (bool leanForward : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "bike " << b << (leanForward ? " leaning forward" : " left alone"));
            FreshFlat flat(b);
            BikeController* bike = flat.bike;
            ASSERT_NE(bike, nullptr);
            _Input& in = *bike->input;
            in.AccelerateDown();
            test::RunFor(flat.world, 1.0f);
            bike->Start_Nos();
            bike->nos_cur_amount = 10;  // a burn that outlasts the test
            in.LeanBackDown();
            for (int i = 0; i < 100 && PitchUp(*bike) < 30; ++i)
                flat.world.Frame(0.02f);
            in.LeanBackUp();
            ASSERT_FALSE(bike->Front_wheel->grounded);
            ASSERT_TRUE(bike->Rear_wheel->grounded);
            if (leanForward) in.LeanForwardDown();
            float highest = PitchUp(*bike), frontDownAfter = -1;
            for (int i = 1; i <= 50; ++i) {
                flat.world.Frame(0.02f);
                highest = std::fmax(highest, PitchUp(*bike));
                if (frontDownAfter < 0 && bike->Front_wheel->grounded) {
                    frontDownAfter = i * 0.02f;
                    in.LeanForwardUp();  // down: let go, as a rider would
                }
            }
            ASSERT_TRUE(bike->Nos_active);
            if (!leanForward) {
                EXPECT_LT(frontDownAfter, 0.0f) << "the burn holds the wheelie up";
                continue;
            }
            EXPECT_GT(frontDownAfter, 0.0f) << "the front never came down";
            EXPECT_LT(highest, 70.0f) << "nowhere near looping over";
            test::RunFor(flat.world, 0.5f);
            EXPECT_TRUE(bike->Front_wheel->grounded && bike->Rear_wheel->grounded);
            EXPECT_LT(std::fabs(PitchUp(*bike)), 5.0f);
        }
    }
}
