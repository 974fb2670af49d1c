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

TEST_F(CrashSensor, AHardLandingOnTheWheelsIsNoCrash) {
    for (float pitch : {0.0f, 25.0f, -25.0f}) {
        SCOPED_TRACE(pitch);
        Drop(4, pitch);
        Run(2);
        EXPECT_FALSE(bike->isdead);
    }
}
