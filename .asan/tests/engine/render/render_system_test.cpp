/*
 * Runs whole frames and inspects the camera passes that the render system hands to its renderer. A
 * recording null renderer keeps the passes of the last frame, so tests can check culling, sorting,
 * clears, lights, sprite vertices and environment without a GPU. Settings are changed through
 * static calls that act on the current world, and a pass shows them after the next frame. The last
 * test swaps in a renderer that only counts, to measure allocations once buffers have grown.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

class RenderSystemTest : public ::testing::Test {
  protected:
    RenderSystemTest() : rs(RenderSystem::Of(world)) { rs.nullRenderer().SetRecording(true); }

    // A null material is accepted: such a box is still submitted, in the opaque list.
    MeshRenderer* Box(const char* name, Vector3 at, std::shared_ptr<Material> m) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<MeshRenderer>(MeshBuilders::Box(), std::move(m));
    }
    Camera* MakeCamera(Vector3 at = Vector3::zero()) {
        GameObject* o = GameObject::Create("cam");
        o->transform()->SetPosition(at);
        return o->AddComponent<Camera>();
    }
    // The expectation reports a missing pass, and at() then throws instead of reading past the
    // end. The reference points into the renderer's own list, so call this again after each frame.
    const CameraPass& Pass(std::size_t i = 0) {
        EXPECT_GT(rs.nullRenderer().lastPasses().size(), i);
        return rs.nullRenderer().lastPasses().at(i);
    }

    // Must stay declared before rs: members are built in this order, and the constructor looks up
    // the render system from the finished world.
    World world;
    RenderSystem& rs;
};

TEST_F(RenderSystemTest, OneRenderSystemPerWorldAndSettingsDoNotLeakBetweenWorlds) {
    EXPECT_EQ(&RenderSystem::Of(world), &rs);
    EXPECT_EQ(RenderSystem::Find(world), &rs);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::red());
    EXPECT_TRUE(rs.environment().fog);
    {
        World other;  // becomes current
        // The static settings now read the inner world, which has its own defaults. When it goes
        // out of scope the fixture's world is current again and its fog is still on.
        EXPECT_FALSE(RenderSettings::fog());
        EXPECT_NE(&RenderSystem::Of(other), &rs);
    }
    EXPECT_TRUE(RenderSettings::fog());
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Environment{}.fogColor);
}

TEST_F(RenderSystemTest, FogAndAmbientSwitchesReachTheNextFrame) {
    MakeCamera();
    Box("box", {0, 0, 10}, nullptr);
    world.Frame(0.02f);
    ASSERT_NE(Pass().environment, nullptr);
    EXPECT_FALSE(Pass().environment->fog);

    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(5);
    RenderSettings::SetFogEndDistance(50);
    RenderSettings::SetAmbientLight(Color(0.1f, 0.2f, 0.3f));
    world.Frame(0.02f);
    EXPECT_TRUE(Pass().environment->fog);
    EXPECT_FLOAT_EQ(Pass().environment->fogEndDistance, 50);
    EXPECT_EQ(Pass().environment->ambientSkyColor, Color(0.1f, 0.2f, 0.3f));

    RenderSettings::SetFog(false);
    world.Frame(0.02f);
    EXPECT_FALSE(Pass().environment->fog);
}

TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFront) {
    MakeCamera();
    auto solid = std::make_shared<Material>(Color::white());
    auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f));
    glass->blendMode = BlendMode::Transparent;
    // Created in mixed order of distance, so the sorted lists cannot come from creation order.
    // Opaque items go nearest first so that hidden pixels can fail the depth test early. Blended
    // ones go farthest first, here 20, 12, 8, because each is mixed with what is already behind
    // it.
    Box("far", {0, 0, 30}, solid);
    Box("near", {0, 0, 5}, solid);
    Box("glass near", {0, 0, 8}, glass);
    Box("glass far", {0, 0, 20}, glass);
    Box("glass mid", {0, 0, 12}, glass);
    world.Frame(0.02f);
    const CameraPass& p = Pass();
    ASSERT_EQ(p.opaque.size(), 2u);
    EXPECT_LT(p.opaque[0].depth, p.opaque[1].depth);
    ASSERT_EQ(p.transparent.size(), 3u);
    EXPECT_NEAR(p.transparent[0].depth, 20, 1e-3f);
    EXPECT_NEAR(p.transparent[1].depth, 12, 1e-3f);
    EXPECT_NEAR(p.transparent[2].depth, 8, 1e-3f);
}

TEST_F(RenderSystemTest, OnlyWhatTheCameraCanSeeIsSubmitted) {
    Camera* cam = MakeCamera();
    Box("ahead", {0, 0, 10}, nullptr);
    Box("behind", {0, 0, -10}, nullptr);
    Box("beyond far plane", {0, 0, 2000}, nullptr);
    Box("far off to the side", {500, 0, 10}, nullptr);
    MeshRenderer* hidden = Box("disabled", {0, 1, 10}, nullptr);
    hidden->SetEnabled(false);
    MeshRenderer* ui = Box("other layer", {0, -1, 10}, nullptr);
    ui->gameObject()->SetLayer(5);
    // Clears bit 5 only, so the camera skips layer 5 and sees all the others.
    cam->cullingMask.value = LayerMask::kEverything & ~(1u << 5);
    world.Frame(0.02f);
    EXPECT_EQ(Pass().opaque.size(), 1u);
    // The three outside the view: behind, beyond the far plane and off to the side. The disabled
    // box and the one on the masked layer are not counted as culled.
    EXPECT_EQ(rs.stats().culled, 3);

    hidden->SetEnabled(true);
    cam->cullingMask.value = LayerMask::kEverything;
    world.Frame(0.02f);
    EXPECT_EQ(Pass().opaque.size(), 3u);
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWithTheirOwnClear) {
    Camera* overlay = MakeCamera();
    // The overlay is created first but has the higher depth, so it must come second in the pass
    // list, after the camera at -1.
    overlay->depth = 5;
    overlay->clearFlags = CameraClearFlags::Depth;
    Camera* back = MakeCamera();
    back->depth = -1;
    back->clearFlags = CameraClearFlags::SolidColor;
    back->backgroundColor = Color::blue();
    world.Frame(0.02f);
    ASSERT_EQ(rs.nullRenderer().lastPasses().size(), 2u);
    EXPECT_EQ(Pass(0).clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(Pass(0).backgroundColor, Color::blue());
    EXPECT_EQ(Pass(1).clearFlags, CameraClearFlags::Depth);
}

TEST_F(RenderSystemTest, LightsAndSpritesReachThePass) {
    MakeCamera();
    GameObject* sun = GameObject::Create("sun");
    // Turning 90 degrees about X swings the forward axis from +Z to -Y, which is the light
    // direction checked below.
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    Light* light = sun->AddComponent<Light>();
    light->color = Color::red();
    light->intensity = 2;
    GameObject* sign = GameObject::Create("sign");
    sign->transform()->SetPosition({0, 0, 6});
    auto* sprite = sign->AddComponent<SpriteRenderer>();
    sprite->size = {2, 1};
    sprite->color = Color::green();
    world.Frame(0.02f);
    ASSERT_EQ(Pass().lightCount, 1);
    EXPECT_NEAR(Pass().lights[0].direction.y, -1, 1e-4f);
    EXPECT_FLOAT_EQ(Pass().lights[0].intensity, 2);
    ASSERT_EQ(Pass().transparent.size(), 1u);
    const DrawItem& s = Pass().transparent[0];
    // A sprite has no mesh. Its four corners lie in the pass's shared vertex array, starting at
    // firstVertex.
    EXPECT_EQ(s.mesh, nullptr);
    EXPECT_EQ(s.vertexCount, 4u);
    EXPECT_EQ(s.tint, Color::green());
    // The quad spans 2 x 1 around the sprite's position.
    const Vector3 lo = Pass().dynamicVertices[s.firstVertex].position;
    // The first and third corners are diagonal opposites, so their difference gives both width and
    // height.
    const Vector3 hi = Pass().dynamicVertices[s.firstVertex + 2].position;
    EXPECT_NEAR(hi.x - lo.x, 2, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 1, 1e-4f);

    light->SetEnabled(false);
    world.Frame(0.02f);
    EXPECT_EQ(Pass().lightCount, 0);
}

TEST_F(RenderSystemTest, MirroredTransformsAreFlaggedSoFrontFacesStayFront) {
    MakeCamera();
    MeshRenderer* normal = Box("normal", {-1, 0, 10}, nullptr);
    MeshRenderer* mirrored = Box("mirrored", {1, 0, 10}, nullptr);
    // A negative scale on one axis reverses the winding of the triangles, so the renderer has to
    // know about it to keep culling the right side.
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    world.Frame(0.02f);
    ASSERT_EQ(Pass().opaque.size(), 2u);
    for (const DrawItem& d : Pass().opaque)
        EXPECT_EQ(d.mirrored, d.model.at(0, 0) < 0) << "at x " << d.model.at(0, 3);
    (void)normal;
}

// Once warm, a frame of drawing and particle simulation allocates nothing.

class CountingRenderer final : public Renderer {
  public:
    const char* name() const override { return "counting"; }
    void BeginFrame(int, int) override {}
    // Only adds up sizes and stores nothing, so the renderer itself contributes no allocations to
    // the count.
    void DrawPass(const CameraPass& pass) override {
        items += pass.opaque.size() + pass.transparent.size();
    }
    void DrawOverlay(const OverlayList&) override {}
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }
    // Total over all passes drawn. It shows that the measured frames did submit something.
    std::size_t items = 0;
};

TEST_F(RenderSystemTest, AWarmFrameAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    CountingRenderer counter;
    // The render system keeps using this local object, so it has to be detached before the test
    // returns. The fixture's world outlives it.
    rs.SetRenderer(&counter);
    MakeCamera({0, 2, -10});
    GameObject::Create("sun")->AddComponent<Light>();
    auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f));
    glass->blendMode = BlendMode::Transparent;
    // Five rows of ten boxes, x from -5 to 4 and z from 0 to 12. Each third one is glass, 17 in
    // all, so both the opaque and the transparent list have work to do.
    for (int i = 0; i < 50; ++i)
        Box("box", {static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) * 3},
            i % 3 ? nullptr : glass);
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->emissionRate = 100;
    // At 100 per second and a life of 0.5 s about 50 particles are alive, well under the cap. That
    // level is reached after 25 frames, before the 60 warm-up frames end.
    ps->startLifetime = 0.5f;
    ps->maxParticles = 200;
    GameObject::Create("sign")->AddComponent<SpriteRenderer>();
    for (int i = 0; i < 60; ++i)
        world.Frame(0.02f);  // warm: buffers at their steady size

    allocation_counter::Start();
    // Calls the three render steps directly instead of world.Frame, so that only their allocations
    // are counted.
    for (int i = 0; i < 20; ++i) {
        rs.Animate(0.02f);
        rs.Render();
        rs.EndFrame();
    }
    EXPECT_EQ(allocation_counter::Stop(), 0);
    // Guards against an empty success: zero allocations would mean little if nothing had been
    // drawn or simulated.
    EXPECT_GT(counter.items, 0u);
    EXPECT_GT(ps->particleCount(), 0);
    rs.SetRenderer(nullptr);
}

}  // namespace
}  // namespace engine
