/*
 * Checks the math types against values worked out by hand, which pins down the engine's
 * conventions as much as its arithmetic. Angles are in degrees, axes are left-handed with +Z
 * forward, and Euler angles apply Z, then X, then Y. Degenerate input is covered too, such as zero
 * vectors, opposite directions and pitches of straight up or down. The tests share no state, only
 * the ExpectNear helper, and several loop over a table of cases, so a new case is usually a new
 * row.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

using namespace engine;

namespace {
// Compares each component with an absolute tolerance, so large coordinates need a larger eps than
// the default. A failure is reported at the lines in here, not at the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, EulerTurnsAxesTheEngineWay) {
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        // Z first, then X: roll right to up, then pitch up to forward (X first would give up).
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        {{30, 0, 0}, Vector3::forward(), {0, -0.5f, 0.8660254f}},
    };
    // The {90, 90, 0} row fixes Y as the last turn: X takes up to forward, then Y takes forward to
    // right, whereas Y first would leave up alone and end at forward. In the last row a pitch of
    // 30 lowers forward by sin 30 = 0.5 and leaves cos 30 = 0.866 of it.
    for (const auto& c : cases)
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    // Pitches of 90 and 270 point straight down and up, where yaw and roll turn about the same
    // axis and many triples describe one rotation.
    Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {90, 30, 0}, {270, 10, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // The rotations are compared and not the angles, since the triple that comes back may
        // differ from the one put in and still be right.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
        Vector3 a = q.eulerAngles();
        // The range is half open: a full turn has to come back as 0, and a pitch of -10 as 350.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(a[i], 0.0f);
            EXPECT_LT(a[i], 360.0f);
        }
    }
}

TEST(Quaternion, LookRotationAngleAxisSlerpRotateTowards) {
    Quaternion look = Quaternion::LookRotation(Vector3::back());
    ExpectNear(look * Vector3::forward(), Vector3::back());
    // Forward alone would also be satisfied by a half turn about X, which leaves things upside
    // down; checking up rules that out.
    ExpectNear(look * Vector3::up(), Vector3::up());
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), Vector3::right());

    Quaternion a = Quaternion::AngleAxis(0, Vector3::up());
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 2.0f)), 90.0f, 1e-3f);  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
    // The 200 degrees allowed exceed the 90 that separate a and b, so the result has to stop at b.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200) == b);
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::right()) * Vector3::up(),
               Vector3::right());
    // Opposite vectors have a zero cross product and so give no axis to turn about. Any
    // perpendicular axis will do, so only the place where up lands is checked.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(),
               Vector3::down());
}

TEST(Vector3, CrossAnglesAndProjections) {
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-3f);
    // Seen along +X, turning forward (+Z) to up (+Y) is a negative angle (left-handed).
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::up(), Vector3::right()), -90.0f,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::down(), Vector3::right()), 90.0f,
                1e-4f);
    // The target need not be of unit length: the dot product 6 over the squared length 4 gives
    // 1.5, and 1.5 times (2, 0, 0) is (3, 0, 0).
    ExpectNear(Vector3::Project({3, 4, 0}, {2, 0, 0}), {3, 0, 0});
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5});
    // A zero target must give zero and not the NaN of 0 / 0, which EXPECT_NEAR would reject.
    // Normalizing zero, below, is held to the same rule.
    ExpectNear(Vector3::Project({1, 1, 1}, Vector3::zero()), Vector3::zero());
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    ExpectNear(Vector3::zero().normalized(), Vector3::zero());
}

// The angle rows show which results are wrapped. LerpAngle(350, 10, 0.5) adds half of the +20
// difference and stays at 360, while MoveTowardsAngle, once it can reach the target, returns 10
// and not 370. DeltaAngle(1080, 90) brings -990 back to 90, and an exact half turn stays +180.
TEST(Mathf, ScalarHelpersTable) {
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
        {"Lerp", Mathf::Lerp(2, 4, 0.25f), 2.5f},
        {"LerpAngle wraps the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle other side", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"MoveTowards stops at target", Mathf::MoveTowards(0, 1, 5), 1},
        {"MoveTowards steps", Mathf::MoveTowards(5, 0, 2), 3},
        {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle reaches", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"Clamp", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {"Clamp01", Mathf::Clamp01(-2), 0},
        {"PingPong up", Mathf::PingPong(3, 2), 1},
        {"PingPong down", Mathf::PingPong(5, 2), 1},
        {"PingPong start", Mathf::PingPong(0, 2), 0},
        {"Repeat", Mathf::Repeat(7, 3), 1},
        {"Repeat negative", Mathf::Repeat(-1, 3), 2},
        {"DeltaAngle", Mathf::DeltaAngle(1080, 90), 90},
        {"DeltaAngle negative", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"InverseLerp", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"LinearToGamma mid", Mathf::LinearToGammaSpace(0.5f), 0.7353569f},
        {"LinearToGamma one", Mathf::LinearToGammaSpace(1.0f), 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    float maxSeen = 0;
    for (int i = 0; i < 200; ++i) {
        // v is passed by reference and carries the speed from one call to the next, so each
        // smoothed value needs its own, starting at 0. The 200 steps of 0.02 s cover 4 s, many
        // times the smoothing time of 0.3 s.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 0.02f);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10, 1e-2f);
    EXPECT_LE(maxSeen, 10.0f);
    // Limited speed: after 0.1 s at most 1 unit moved with maxSpeed 10.
    float v2 = 0, y = 0;
    for (int i = 0; i < 5; ++i)
        y = Mathf::SmoothDamp(y, 100, v2, 1.0f, 10, 0.02f);
    // Five steps of 0.02 s at 10 units per second allow 1 unit; the extra 1e-3 is for rounding.
    // The check after it keeps a value that never moves from passing.
    EXPECT_LE(y, 1.0f + 1e-3f);
    EXPECT_GT(y, 0.0f);
}

TEST(Matrix4x4, TrsInverseAndPerspective) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({5, -1, 2})), {5, -1, 2});
    // Projection looks down -Z, unlike the engine's +Z forward, and maps near to -1 and far to 1.
    // With a 90 degree field of view the half height equals the depth, so (100, 100, -100) is a
    // far corner.
    Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    Vector3 nearCentre = p.MultiplyPoint({0, 0, -1});
    Vector3 farCorner = p.MultiplyPoint({100, 100, -100});
    EXPECT_NEAR(nearCentre.z, -1, 1e-4f);
    ExpectNear(farCorner, {1, 1, 1}, 1e-3f);
}

TEST(Color, LerpAndBytes) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    // Bytes are divided by 255, so 51 gives 0.2.
    EXPECT_TRUE(Color::FromBytes(255, 0, 51) == Color(1, 0, 0.2f, 1));
}
