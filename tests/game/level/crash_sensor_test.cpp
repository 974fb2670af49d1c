#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/input.h"
#include "tests/game/level/run_fixture.h"

using namespace engine;
using namespace game;

namespace {

class CrashSensor : public test::TrackRunTest {
  protected:
    // Drops the bike from `height` over the flat before the climb, turned by `pitch` degrees
    // about the track's side axis (180: upside down).
    void Drop(float height, float pitch) {
        bike->Enable({0, height, -20}, Quaternion::Euler(pitch, 180, 0), false);
        Run(0.6f);  // past the respawn's quiet moment, still in the air
    }
    // Runs until the bike is down or `limit` seconds have passed; the time taken.
    float UntilDown(float limit) {
        float t = 0;
        while (!bike->isdead && t < limit) {
            world.Frame(0.02f);
            t += 0.02f;
        }
        return t;
    }
};

}  // namespace

TEST_F(CrashSensor, LandingOnTheHeadCrashesTheBikeByItself) {
    Drop(6, 180);
    EXPECT_FALSE(bike->isdead);
    UntilDown(2);
    EXPECT_TRUE(bike->isdead);
}

// Throttle and lean back held from a standstill: the wheelie goes past upright and the bike comes
// down on the rider's back, which crashes it by itself (before, the bike sat on its tail and
// rolled back onto its wheels).
TEST_F(CrashSensor, AWheelieLoopedOverOntoTheRidersBackCrashesTheBike) {
    bike->input->AccelerateDown();
    bike->input->LeanBackDown();
    float steepest = 0;
    for (float t = 0; t < 5 && !bike->isdead; t += 0.02f) {
        world.Frame(0.02f);
        const Vector3 up = bike->transform()->up();
        // Nose-up pitch: the bike faces -Z, so its top leans towards +Z.
        steepest = std::fmax(steepest, std::atan2(up.z, up.y) * 57.29578f);
    }
    EXPECT_TRUE(bike->isdead);
    EXPECT_GT(steepest, 80.0f);
}

TEST_F(CrashSensor, AHardLandingOnTheWheelsIsNoCrash) {
    for (float pitch : {0.0f, 25.0f, -25.0f}) {
        SCOPED_TRACE(pitch);
        Drop(4, pitch);
        Run(2);
        EXPECT_FALSE(bike->isdead);
    }
}
