/*
 * Checks how a camera maps between world, screen and viewport space, and how the static camera
 * registry picks the main one. The fixture owns a World, and its helper puts a camera with a 60
 * degree field of view on a new object in that world. Expected pixels are worked out by hand from
 * that angle and a 1280x720 screen, so a change to either default moves the numbers. The last
 * tests follow cameras as they are disabled, deactivated and destroyed.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Tangent of half the 60 degree field of view. At depth d the view reaches d * kTan30 above and
// below the centre, so 5.77 units at depth 10.
constexpr float kTan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
  protected:
    Camera* MakeCamera(Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
        GameObject* o = GameObject::Create("Camera");
        o->SetTag(tag);
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->fieldOfView = 60;
        return c;
    }
    static void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-2f) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
        EXPECT_NEAR(got.z, want.z, tol);
    }
    // GameObject::Create takes no world, so this one must exist before a test makes its first
    // camera. Each test gets a new fixture and so a new world.
    World world;
};

// Known points for a camera at the origin looking along +Z on a 1280x720 screen: the centre,
// the four edges of the view at 10 units, and +X on the right (left-handed world).
TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    Camera* cam = MakeCamera(Vector3::zero(), Vector3::zero());
    const float aspect = 1280.0f / 720.0f;
    // The last case lies off both axes: at depth 4 the half height is 2.309 and the half width
    // 4.106, so (1, 1) lands at 640 + 155.88 and 360 + 155.88. The two offsets are equal because
    // the pixels are square.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, 10 * kTan30, 10}, {640, 720, 10}},
        {{0, -10 * kTan30, 10}, {640, 0, 10}},
        {{10 * kTan30 * aspect, 0, 10}, {1280, 360, 10}},
        {{-10 * kTan30 * aspect, 0, 10}, {0, 360, 10}},
        {{1, 1, 4}, {640 + 1 / (4 * kTan30 * aspect) * 640, 360 + 1 / (4 * kTan30) * 360, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, TurnedCameraSeesItsForwardAtTheCentreAndItsRightOnTheRight) {
    // Turned 90 degrees about Y: looks along +X, its right is -Z.
    Camera* cam = MakeCamera({0, 2, 0}, {0, 90, 0});
    ExpectNear(cam->WorldToScreenPoint({10, 2, 0}), {640, 360, 10});
    EXPECT_GT(cam->WorldToScreenPoint({10, 2, -1}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({10, 3, 0}).y, 360);
    // Depth is the distance along the forward, not to the point.
    EXPECT_NEAR(cam->WorldToScreenPoint({10, 5, -3}).z, 10, 1e-4f);
}

TEST_F(CameraTest, ScreenAndViewportPointsRoundTrip) {
    Camera* cam = MakeCamera({3, 4, -20}, {15, -30, 5});
    const Vector3 points[] = {{0, 0, 0}, {3, 5, -10}, {-4, 2, 1}, {10, -3, -5}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The z of a screen point is its depth, which the way back needs to pick one point on the
        // ray. The points must lie in front of the camera for that.
        ASSERT_GT(s.z, 0);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f);
    }
    // The middle of the viewport at depth d is d along the forward.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 7}),
               cam->transform()->position() + cam->transform()->forward() * 7, 1e-4f);
}

TEST_F(CameraTest, ViewportRectAndScreenSizeShapeTheProjection) {
    Camera* cam = MakeCamera(Vector3::zero(), Vector3::zero());
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    EXPECT_EQ(cam->pixelWidth(), 640);
    // The rect covers x from 640 to 1280, so its centre is 960. Screen points count from the edge
    // of the whole screen, not from the edge of the rect.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 360, 10});
    ExpectNear(cam->ScreenToWorldPoint({960, 360, 10}), {0, 0, 10}, 1e-3f);
    RenderSystem::Of(world).SetScreenSize(800, 800);
    cam->rect = {};
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // With an aspect of 1 the half width equals the half height, so 10 * kTan30 reaches the right
    // edge without the aspect factor.
    ExpectNear(cam->WorldToScreenPoint({10 * kTan30, 0, 10}), {800, 400, 10});
}

TEST_F(CameraTest, OrthographicKeepsSizeWithDistance) {
    Camera* cam = MakeCamera(Vector3::zero(), Vector3::zero());
    cam->orthographic = true;
    // Half the height of the view in world units: y = 5 is the top edge, pixel 720, at depth 3 and
    // at depth 300 alike.
    cam->orthographicSize = 5;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 3}).y, 720, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 300}).y, 720, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint({640, 720, 3}), {0, 5, 3}, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera(Vector3::zero(), Vector3::zero(), "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(Vector3::zero(), Vector3::zero());
    Camera* second = MakeCamera(Vector3::zero(), Vector3::zero());
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // Counts the untagged camera and the first one. The second is left out because its object is
    // inactive.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    (void)other;
}

TEST_F(CameraTest, ADestroyedCameraLeavesTheRegistry) {
    Camera* cam = MakeCamera(Vector3::zero(), Vector3::zero());
    EXPECT_EQ(Camera::main(), cam);
    world.Destroy(cam->gameObject());
    // The registry is checked only after a whole frame has run, so this test does not promise that
    // the camera is gone as soon as Destroy returns.
    world.Frame(0.02f);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

}  // namespace
}  // namespace engine
