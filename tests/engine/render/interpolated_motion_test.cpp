#include "engine/render/interpolated_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Moves its object one unit along +X in every physics step, as a body would be moved.
class StepMover : public Behaviour {
  public:
    void FixedUpdate() override {
        transform()->SetPosition(transform()->position() + Vector3(1, 0, 0));
    }
};

class InterpolatedMotionTest : public ::testing::Test {
  protected:
    InterpolatedMotionTest() : rs(RenderSystem::Of(world)) {
        rs.nullRenderer().SetRecording(true);
        world.clock().fixedDeltaTime = 0.02f;  // 50 steps a second
        GameObject* cam = GameObject::Create("cam");
        cam->transform()->SetPosition({0, 0, -600});  // far back: the mover stays in view
        cam->AddComponent<Camera>()->farClipPlane = 2000;
        mover = GameObject::Create("mover");
        mover->AddComponent<MeshRenderer>(MeshBuilders::Box(), nullptr);
        mover->AddComponent<StepMover>();
    }
    // Where the last frame drew the mover's box.
    float DrawnX() {
        const auto& passes = rs.nullRenderer().lastPasses();
        EXPECT_FALSE(passes.empty());
        if (passes.empty() || passes[0].opaque.empty()) return NAN;
        return passes[0].opaque[0].model.at(0, 3);
    }

    World world;
    RenderSystem& rs;
    GameObject* mover = nullptr;
};

TEST_F(InterpolatedMotionTest, AtSixtyFramesEveryFrameDrawsTheMoverFurtherOnAndItsPoseStays) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "interpolated" : "as simulated");
        if (smooth) mover->AddComponent<InterpolatedMotion>();
        for (int i = 0; i < 10; ++i)
            world.Frame(1.0f / 60);  // warm: two steps recorded
        int repeats = 0;
        float last = DrawnX(), slowest = 1e9f, fastest = 0;
        const std::int64_t stepsBefore = world.clock().fixedStepCount;
        const float simulatedBefore = mover->transform()->position().x;
        for (int i = 0; i < 60; ++i) {
            world.Frame(1.0f / 60);
            const float x = DrawnX();
            const float advance = x - last;
            if (advance < 1e-4f) ++repeats;
            slowest = std::fmin(slowest, advance);
            fastest = std::fmax(fastest, advance);
            last = x;
            // Drawn at most one step behind the simulation, never ahead of it.
            EXPECT_LE(x, mover->transform()->position().x + 1e-4f);
            EXPECT_GE(x, mover->transform()->position().x - 1.0f - 1e-4f);
        }
        // The simulation is the same either way: one unit per step, a step every 20 ms.
        EXPECT_EQ(world.clock().fixedStepCount - stepsBefore, 50);
        EXPECT_FLOAT_EQ(mover->transform()->position().x - simulatedBefore, 50.0f);
        if (smooth) {
            EXPECT_EQ(repeats, 0);
            EXPECT_NEAR(slowest, 50.0f / 60, 0.05f);  // an even glide
            EXPECT_NEAR(fastest, 50.0f / 60, 0.05f);
        } else {
            EXPECT_GE(repeats, 9);  // one frame in six shows the same picture again
        }
    }
}

TEST_F(InterpolatedMotionTest, AJumpIsDrawnAtOnceAndACameraMovedByTheStepsGlidesAlong) {
    mover->AddComponent<InterpolatedMotion>();
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60);
    // A respawn far away: drawn there in the very next frame.
    mover->GetComponent<StepMover>()->SetEnabled(false);
    mover->transform()->SetPosition({500, 0, 0});
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(DrawnX(), 500);
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(DrawnX(), 500);

    // A camera that the steps carry along beside the mover sees it standing still.
    mover->transform()->SetPosition({0, 0, 0});
    mover->GetComponent<StepMover>()->SetEnabled(true);
    Camera* cam = Camera::main() ? Camera::main() : rs.cameras().front();
    cam->transform()->SetPosition({0, 0, -600});
    cam->gameObject()->AddComponent<StepMover>();
    cam->gameObject()->AddComponent<InterpolatedMotion>();
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60);
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60);
        const CameraPass& pass = rs.nullRenderer().lastPasses().at(0);
        const Vector3 seen = pass.view.MultiplyPoint3x4(Vector3(DrawnX(), 0, 0));
        EXPECT_NEAR(seen.x, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
