// Euler-angle curves hand out rotations remembered from the last sample; every sample must still
// be exactly the rotation of the angles sampled at that time.
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"
#include "engine/math/quaternion.h"

using namespace engine;

TEST(AnimationCurve, EulerRotationIsExactlyTheSampledAnglesRotation) {
    AnimationCurve curve;
    curve.property = CurveProperty::LocalEulerAngles;
    curve.interpolation = Interpolation::Linear;
    curve.times = {0.0f, 1.0f, 2.0f, 3.0f};
    // Turning, then held still over two keys, then turning the other way past a full turn.
    curve.values = {0, 0, 0, 30, -45, 90, 30, -45, 90, -10, 400, 5};
    const auto check = [&](float t) {
        float angles[3];
        curve.Sample(t, angles);
        const Quaternion want = Quaternion::Euler(angles[0], angles[1], angles[2]);
        float got[4];
        curve.SampleEulerRotation(t, got);
        EXPECT_EQ(got[0], want.x) << "t " << t;
        EXPECT_EQ(got[1], want.y) << "t " << t;
        EXPECT_EQ(got[2], want.z) << "t " << t;
        EXPECT_EQ(got[3], want.w) << "t " << t;
    };
    for (float t : {-1.0f, 0.5f, 0.5f, 1.0f, 1.5f, 1.5f, 2.0f, 2.5f, 0.25f, 5.0f, 5.0f, 0.0f})
        check(t);
    // Keys rewritten between samples (a clip rebuilt in place): the new angles count.
    curve.values[3] = -60;
    check(0.5f);
    check(1.0f);
}
