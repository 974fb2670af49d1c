/*
 * Checks the chase camera, the rider's body and the engine loops against the bike's motion on the
 * test track. One test steps a set of camera variables alone, without a world. The others load the
 * track into an engine runtime, drive the bike through its input flags and then read the camera,
 * the rider's joint and limbs, or the sound sources. Death hands the camera from the bike to the
 * rider's hips and frees the limbs, and Enable puts all of that back, so several tests call Enable
 * to return to a known start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/backend.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/bikesound.h"
#include "game/bike/camera_follow.h"
#include "game/bike/camera_variables.h"
#include "game/bike/input.h"
#include "game/bike/rider_ik.h"
#include "game/level/game_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/test_track_scene.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

TEST(CameraVariables, DampModesApproachTheTargetSetAsTold) {
    CameraVariables cur, to;
    to.height = {10, 1, "height"};  // Instant: one step
    to.distance = {17, 1, "distance"};
    to.distance.damptype = DampType::lerp;  // fraction damping × step
    to.rotationOffset = {100, 50, "rotationOffset"};
    to.rotationOffset.damptype = DampType::MoveTowards;  // at most damping × step
    // One step of 0.02 s. Distance covers 1 × 0.02 of the 10 units to go, from 7 to 7.2, while
    // rotationOffset moves 50 × 0.02 = 1 unit, from 90 to 91, however far away its target is.
    cur.Move_to_target_values(to, 0.02f);
    EXPECT_FLOAT_EQ(cur.height.value, 10);
    EXPECT_FLOAT_EQ(cur.distance.value, 7 + (17 - 7) * 0.02f);
    EXPECT_FLOAT_EQ(cur.rotationOffset.value, 91);
    // With lerp and damping 1 the change takes about a second (a fraction 0.02 per step).
    for (int i = 0; i < 49; ++i)
        cur.Move_to_target_values(to, 0.02f);
    // After 50 steps 0.98^50, about 0.36, of the gap is left, which puts the distance near 13.4.
    // It nears 17 without reaching it.
    EXPECT_GT(cur.distance.value, 7 + 10 * 0.6f);
    EXPECT_LT(cur.distance.value, 17);
}

namespace {

class RiderTrack : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        bike = test::LoadTestTrack(world);
        ASSERT_NE(bike, nullptr);
        // Gives the bike a second to settle on its springs, and the camera and rider time to take
        // their places.
        Run(1.0f);
    }
    void Run(float seconds) { test::RunFor(world, seconds); }
    EngineRuntime runtime;
    // Bound to the runtime's own world, so it must stay declared after `runtime`: members are
    // initialized in order of declaration.
    World& world = runtime.world();
    BikeController* bike = nullptr;
};

}  // namespace

TEST_F(RiderTrack, CameraSitsBesideTheBikeOnTheMinusXSideAndZoomsOutFromFour) {
    CameraFollow* cf = Singleton<CameraFollow>::instance.get();
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->target.get(), bike->transform());
    // The second run in SetUp has already zoomed the camera out, so the bike is enabled again to
    // restart the zoom from 4.
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    EXPECT_FLOAT_EQ(cf->targetDistance, 4);
    // Zooms out at zoomoutDamping units per second, to its follow distance within a second.
    const float distance = cf->default_variables.distance.value;
    Run(0.2f);
    EXPECT_NEAR(cf->targetDistance, 4 + cf->default_variables.zoomoutDamping.value * 0.2f, 0.1f);
    Run(0.8f);
    // An exact match, since the zoom stops at the follow distance instead of overshooting it.
    EXPECT_FLOAT_EQ(cf->targetDistance, distance);
    Run(1.0f);
    const Vector3 off = cf->transform()->position() - bike->transform()->position();
    EXPECT_NEAR(off.x, -distance, 0.3f);
    EXPECT_NEAR(off.y, cf->default_variables.height.value, 0.3f);
    // The camera stands level with the bike along the track. The view ahead comes from the turn of
    // its own transform, checked next.
    EXPECT_NEAR(off.z, 0, 0.3f);
    // The camera looks ahead of the bike (towards −Z).
    EXPECT_LT(cf->cam->transform()->forward().z, -0.1f);
}

// At top speed the view shows where the bike will be a second and a half later, with the bike
// itself well inside the picture.
TEST(ChaseCamera, EveryBikeAtTopSpeedSeesASecondAndAHalfAhead) {
    // Each bike gets a fresh launch and a runtime of its own, so no speed, camera zoom or saved
    // choice carries over from the one before.
    for (int b = 0; b < kBikeCount; ++b) {
        SCOPED_TRACE(testing::Message() << "bike " << b);
        test::FreshLaunch();
        // Set after the fresh launch and before the track is loaded, which is when the bike is
        // built.
        PrefrencesManager::Shared().selectedBike.bikeNumber = b;
        EngineRuntime runtime;
        BikeController* bike = test::LoadTestTrack(runtime.world());
        ASSERT_NE(bike, nullptr);
        test::RunFor(runtime.world(), 1.0f);
        bike->input->AccelerateDown();
        // Waits at most 250 frames, five seconds, and stops as soon as 97 % of top speed is
        // reached, so that the bike is measured before it runs off the flat part.
        for (int i = 0;
             i < 250 && bike->rgdbdy->velocity().magnitude() < bike->maxVelocityMagnitude * 0.97f;
             ++i)
            test::RunFor(runtime.world(), 0.02f);
        const Vector3 at = bike->transform()->position();
        const float v = bike->rgdbdy->velocity().magnitude();
        ASSERT_GT(v, bike->maxVelocityMagnitude * 0.95f);
        // The bike rides towards −Z, so a z still above the mark means that the slope has not been
        // reached.
        ASSERT_GT(at.z, TrackMarks::slopeStartZ);  // still on the flat
        Camera* cam = Singleton<CameraFollow>::instance->cam.get();
        ASSERT_NE(cam, nullptr);
        // Viewport coordinates run from 0 to 1 across the picture, with z as the depth in front of
        // the camera.
        const Vector3 seen = cam->WorldToViewportPoint(at);
        EXPECT_GT(seen.x, 0.1f);
        EXPECT_LT(seen.x, 0.5f);  // left of centre: the way ahead gets the room
        EXPECT_GT(seen.y, 0.2f);
        EXPECT_LT(seen.y, 0.9f);
        // Where the bike will be after 1.5 s at its present speed: at 20 units a second that is 30
        // units further along −Z.
        const Vector3 ahead = cam->WorldToViewportPoint(at + Vector3(0, 0, -1.5f * v));
        EXPECT_GT(ahead.x, 0.0f);
        EXPECT_LT(ahead.x, 1.0f);
        // Needed besides the x range, because a point behind the camera can also project to an x
        // between 0 and 1.
        EXPECT_GT(ahead.z, 0.0f);  // in front of the camera
    }
}

TEST_F(RiderTrack, RiderSitsOnTheSeatThenFallsAsRagdollAndIsReseated) {
    RiderIK* ik = bike->riderIk.get();
    ASSERT_NE(ik, nullptr);
    CameraFollow* cf = Singleton<CameraFollow>::instance.get();
    Transform* hips = ik->HipBone.get();
    ASSERT_NE(hips, nullptr);
    // Measured in the bike's own frame, so it can be compared with the seat after the respawn,
    // wherever the bike then stands.
    const Vector3 seatLocal = bike->transform()->InverseTransformPoint(hips->position());
    EXPECT_NEAR(seatLocal.y, 1.1f, 0.25f);
    EXPECT_TRUE(ik->anim->enabled());
    // Riding: every limb is kinematic and out of the physics world (the hips swing on the
    // seat spring RiderIK works out), and so is the mount.
    EXPECT_GT(ik->ragdoll_rigidbodies.size(), 5u);
    for (auto& rb : ik->ragdoll_rigidbodies) {
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->detectCollisions());
    }
    // The joint's spring lives in RiderIK's own calculation, so no constraint may reach the
    // physics backend while riding.
    EXPECT_EQ(runtime.physics().backend().world().getNumConstraints(), 0);

    bike->Death();
    EXPECT_TRUE(ik->isRagdoll());
    EXPECT_FALSE(ik->anim->enabled());
    // The rider is cut loose from the bike's transform. Otherwise the wreck would drag the falling
    // body along.
    EXPECT_EQ(ik->transform()->parent(), nullptr);
    EXPECT_EQ(cf->target.get(), hips);
    for (auto& rb : ik->ragdoll_rigidbodies)
        EXPECT_FALSE(rb->isKinematic());
    const float hipsY = hips->position().y;
    Run(2);
    EXPECT_LT(hips->position().y, hipsY - 0.3f);  // fell off the bike
    // The comparison above would also pass for minus infinity, so this catches a ragdoll
    // simulation that has blown up.
    EXPECT_TRUE(std::isfinite(hips->position().y));

    // Undoes what Death did: the ragdoll ends, the rider is a child of the bike again and the
    // camera returns to the bike.
    bike->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    EXPECT_FALSE(ik->isRagdoll());
    EXPECT_EQ(ik->transform()->parent(), bike->transform());
    EXPECT_EQ(cf->target.get(), bike->transform());
    Run(1);
    const Vector3 back = bike->transform()->InverseTransformPoint(hips->position());
    EXPECT_NEAR(back.y, seatLocal.y, 0.2f);
    EXPECT_NEAR(back.z, seatLocal.z, 0.2f);
}

TEST_F(RiderTrack, JointSpringFollowsSpeedAndBackLean) {
    RiderIK* ik = bike->riderIk.get();
    ASSERT_NE(ik, nullptr);
    Run(0.1f);
    // Standing still: damper 12, stiffness 70, anchor 1.27.
    EXPECT_NEAR(ik->joint->spring().damper, 12, 0.2f);
    EXPECT_NEAR(ik->joint->spring().spring, 70, 0.5f);
    EXPECT_NEAR(ik->joint->connectedAnchor().y, 1.27f, 0.01f);
    bike->input->LeanBackDown();
    Run(0.1f);
    // Leaning back overrides the stiffness outright. The bike is still at rest, so speed plays no
    // part in the change from 70.
    EXPECT_FLOAT_EQ(ik->joint->spring().spring, 500);
}

TEST_F(RiderTrack, AtTopSpeedTheJointSoftensAndTheRiderCrouches) {
    RiderIK* ik = bike->riderIk.get();
    ASSERT_NE(ik, nullptr);
    bike->input->AccelerateDown();
    Run(2.5f);  // on the flat at the speed cap
    const float speed = bike->Normalized_speed();
    ASSERT_GT(speed, 0.9f);
    // Above a speed of 0.875 the lower bound takes over: at 0.95 the formula gives 0.05 × 12 =
    // 0.6, which is raised to 1.5.
    EXPECT_NEAR(ik->joint->spring().damper, std::clamp((1 - speed) * 12, 1.5f, 12.0f), 0.3f);
    // The seat anchor sinks by up to 0.17 with speed. At 0.95 it stands at 1.27 - 0.1615, about
    // 1.11, and that is the crouch.
    EXPECT_NEAR(ik->joint->connectedAnchor().y, 1.27f - 0.17f * speed, 0.02f);
    EXPECT_LT(ik->joint->connectedAnchor().y, 1.13f);
}

TEST_F(RiderTrack, FrontLeanInTheAirMovesTheBodyButKeepsTheAirTilt) {
    RiderIK* ik = bike->riderIk.get();
    ASSERT_NE(ik, nullptr);
    // Eight units of height are enough for the whole test: in the 0.9 s that follow, a free fall
    // under earth gravity covers about 4.
    const Vector3 high = bike->transform()->position() + Vector3(0, 8, 0);
    bike->rgdbdy->SetPosition(high);
    bike->transform()->SetPosition(high);
    Run(0.1f);
    ASSERT_TRUE(bike->In_Air);
    bike->input->LeanForwardDown();
    Run(0.8f);
    ASSERT_TRUE(bike->In_Air);
    // The 40 degree forward tilt needs ground contact; in the air the idle tilt (15) holds.
    EXPECT_NEAR(ik->jointAngle, 15.0f, 2.0f);
    // The body still slides to its forward position, so only the tilt depends on touching the
    // ground.
    EXPECT_LT(Vector3::Distance(ik->joint->transform()->localPosition(), ik->front_pos), 0.05f);
}

TEST_F(RiderTrack, AFixedPositionSetHoldsTheCameraWhileTheBikeRidesOn) {
    CameraFollow* cf = Singleton<CameraFollow>::instance.get();
    ASSERT_NE(cf, nullptr);
    GameObject* spot = GameObject::Create("camera spot");
    spot->transform()->SetPosition({-12, 5, -20});
    // Starts from a copy of the chase set, so everything except the fixed position keeps its usual
    // value.
    CameraVariables set = cf->default_variables;
    set.fixed_pos = {0, 1, 0};
    // The fixed position is an offset from this object: (-12, 5, -20) plus (0, 1, 0) gives the
    // (-12, 6, -20) expected below.
    set.gameobj_pos = spot->transform();
    cf->Set_Variables(set);
    bike->input->AccelerateDown();
    Run(2.0f);
    EXPECT_LT(Vector3::Distance(cf->transform()->position(), Vector3(-12, 6, -20)), 0.3f);
    const float bikeZ = bike->transform()->position().z;
    Run(0.5f);
    EXPECT_LT(bike->transform()->position().z, bikeZ - 3.0f);  // the bike moved on ...
    EXPECT_LT(Vector3::Distance(cf->transform()->position(), Vector3(-12, 6, -20)), 0.3f);
    cf->Reset_Default();  // ... and the chase set takes the camera back to it
    Run(2.0f);
    // A wide bound, since the bike is still accelerating and the camera has had only two seconds
    // to catch up.
    EXPECT_LT(std::fabs(cf->transform()->position().z - bike->transform()->position().z), 8.0f);
}

TEST_F(RiderTrack, EngineLoopsRiseWithThrottleAndPauseAtTheStop) {
    Bikesound* sound = Bikesound::BikesoundInstance.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->enginesounds.size(), 4u);
    // At rest only loop 0, the idle, may be heard.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(sound->enginesounds[i].source->volume, 0);
    EXPECT_GT(sound->enginesounds[0].source->volume, 0.5f);  // idling
    bike->input->AccelerateDown();
    Run(2);
    EXPECT_GT(sound->normalizedTime, 0.05f);
    EXPECT_LT(sound->enginesounds[0].source->volume, 0.1f);  // idle gives way
    float driving = 0;
    // The volumes are added up because the driving loops cross-fade, and which of them is loudest
    // depends on the revs.
    for (std::size_t i = 1; i < 4; ++i)
        driving += sound->enginesounds[i].source->volume;
    EXPECT_GT(driving, 0.3f);
    bike->input->AccelerateUp();
    Run(3);
    // With the throttle closed, three seconds are enough for the rev position to fall back almost
    // to zero.
    EXPECT_LT(sound->normalizedTime, 0.01f);
    // At the finish the bike stops and every engine loop pauses, driving ones included.
    bike->input->AccelerateDown();
    // Opens the throttle again for a second, so the driving loops are at work when the stop comes.
    Run(1);
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->isWin = true;
    bike->Stop();
    Run(0.2f);
    for (const auto& e : sound->enginesounds)
        EXPECT_FALSE(e.source->isPlaying());
}
