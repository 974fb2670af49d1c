/*
 * Renders small scenes through the OpenGL renderer and compares a few pixels with colours worked
 * out by hand. The window and renderer are made once and shared by the suite, while each test gets
 * its own world, with a camera that clears to black. A test places objects, calls Frame() to step
 * the world and read the picture back, then samples it with At() and checks it with ExpectColor().
 * Render and quality settings are reached through static calls, not through the fixture, so the
 * fixture sets the quality level before and after each test.
 */
#include "engine/render/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

namespace engine {
namespace {

// Draws small scenes through the real GL backend (SDL's offscreen driver, so no display is
// needed) and reads the pixels back.
class GlRendererTest : public ::testing::Test {
  protected:
    // One window and renderer for the whole suite: making a context is the slow part.
    static void SetUpTestSuite() {
        // Must come before the window is made, since SDL picks its video driver when video starts.
        // The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = 640;
        config.height = 360;
        config.vsync = false;
        // release() leaves the suite holding a bare pointer, which TearDownTestSuite deletes. On
        // failure it is null, no renderer is made, and SetUp skips each test with the text left in
        // error_.
        window_ = Window::Create(config, error_).release();
        if (window_) gl_ = new GlRenderer();
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window, because GL objects can only be freed while their
        // context exists. Both may be null after a failed start, and deleting null does nothing.
        delete gl_;
        gl_ = nullptr;
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // Skipping here leaves SetUp at once and the test body does not run, but TearDown still
        // does. That is why rs starts as null and is checked there.
        if (!window_) GTEST_SKIP() << "no GL context can be made here: " << error_;
        gl = gl_;
        rs = &RenderSystem::Of(world);
        rs->SetRenderer(gl);
        rs->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
        QualitySettings::SetQualityLevel(2);

        GameObject* cam = GameObject::Create("cam");
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
    }
    void TearDown() override {
        QualitySettings::SetQualityLevel(2);
        // The shared renderer outlives this test's world, so the world's render system lets go of
        // it before the world is destroyed.
        if (rs) rs->SetRenderer(nullptr);
    }

    // A unit quad facing the camera at `z`, scaled to `size`.
    MeshRenderer* Quad(float z, float size, std::shared_ptr<Material> m) {
        GameObject* o = GameObject::Create("quad");
        o->transform()->SetPosition({0, 0, z});
        o->transform()->SetLocalScale({size, size, 1});
        return o->AddComponent<MeshRenderer>(MeshBuilders::Quad(), std::move(m));
    }
    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>(c);
        // Without lighting the material's colour reaches the screen as it is, so tests can expect
        // the very colour they passed in.
        m->lit = false;
        return m;
    }
    // Steps the world by 0.02 s, which also draws it, and returns the pixels. The checks are
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a function
    // that returns one. A GL error raised while drawing or reading fails the test that caused it.
    Image Frame() {
        world.Frame(0.02f);
        Image img;
        EXPECT_TRUE(gl->ReadPixels(img));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return img;
    }
    // Samples by fractions of the picture, with fy = 0 at the bottom and 1 at the top. Scaling by
    // size - 1 keeps 1.0 on the last pixel: in a width of 640, 0.5 gives int(319.5) = 319 and 1.0
    // gives 639.
    static Color At(const Image& img, float fx, float fy) {
        const std::uint8_t* p = img.pixel(static_cast<int>(fx * (img.width - 1)),
                                          static_cast<int>(fy * (img.height - 1)));
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    // Alpha is not compared. The default tolerance of 0.03 is between 7 and 8 steps of an 8-bit
    // channel.
    static void ExpectColor(Color got, Color want, float tol = 0.03f) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }

    static Window* window_;
    static GlRenderer* gl_;
    static std::string error_;

    World world;
    GlRenderer* gl = nullptr;
    RenderSystem* rs = nullptr;
    Camera* camera = nullptr;
};

Window* GlRendererTest::window_ = nullptr;
GlRenderer* GlRendererTest::gl_ = nullptr;
std::string GlRendererTest::error_;

TEST_F(GlRendererTest, FogSwitchesOnAndOff) {
    Quad(40, 40, Unlit(Color(0.2f, 0.8f, 0.2f)));
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.2f, 0.8f, 0.2f));

    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.9f, 0.1f, 0.1f));
    RenderSettings::SetFogStartDistance(0);
    RenderSettings::SetFogEndDistance(80);  // halfway at 40
    // Half surface and half fog: red (0.2 + 0.9) / 2 = 0.55, green (0.8 + 0.1) / 2 = 0.45, blue
    // (0.2 + 0.1) / 2 = 0.15.
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.55f, 0.45f, 0.15f));
    RenderSettings::SetFogEndDistance(30);  // entirely in the fog
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.9f, 0.1f, 0.1f));

    RenderSettings::SetFog(false);
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.2f, 0.8f, 0.2f));
}

TEST_F(GlRendererTest, EmissionKeywordLightsADarkMaterial) {
    auto m = std::make_shared<Material>(Color::black());
    // Setting the colour alone must change nothing; the keyword decides whether it is added. The
    // black base reflects no light, so whatever shows is emission.
    m->SetColor("_EmissionColor", Color(0, 0.6f, 0));
    Quad(5, 10, m);
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color::black());
    m->EnableKeyword("_EMISSION");
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0, 0.6f, 0));
    m->DisableKeyword("_EMISSION");
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color::black());
}

TEST_F(GlRendererTest, TextureOffsetScrollsTheTexture) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    // Point filtering makes each half of the quad one flat colour, with no blend where the texels
    // meet.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    auto m = Unlit(Color::white());
    m->mainTexture = tex;
    // The quad fills the whole view, so the screen's left quarter is the texture's left half.
    camera->orthographic = true;
    // This is half the view's height, so the view is 1 unit high and 640 / 360 wide, the same as
    // the quad's scale below.
    camera->orthographicSize = 0.5f;
    GameObject* o = GameObject::Create("quad");
    o->transform()->SetPosition({0, 0, 5});
    o->transform()->SetLocalScale({640.0f / 360.0f, 1, 1});
    o->AddComponent<MeshRenderer>(MeshBuilders::Quad(), m);
    Image img = Frame();
    ExpectColor(At(img, 0.25f, 0.5f), Color::red());
    ExpectColor(At(img, 0.75f, 0.5f), Color::blue());
    // Half the texture's width is one texel. The screen's left quarter now reads u = 0.25 + 0.5 =
    // 0.75, blue, and the right reads 1.25, which has to wrap round to 0.25 to give red.
    m->mainTextureOffset = {0.5f, 0};
    img = Frame();
    ExpectColor(At(img, 0.25f, 0.5f), Color::blue());
    ExpectColor(At(img, 0.75f, 0.5f), Color::red());
}

TEST_F(GlRendererTest, FrontFacesShowAndBackFacesAreCulled) {
    auto m = Unlit(Color::white());
    MeshRenderer* front = Quad(5, 2, m);
    front->transform()->SetPosition({-2, 0, 5});
    MeshRenderer* mirrored = Quad(5, 2, m);
    mirrored->transform()->SetPosition({2, 0, 5});
    // A negative scale on one axis reverses the winding of the triangles, so the renderer has to
    // allow for it or this quad would be culled as a back face.
    mirrored->transform()->SetLocalScale({-2, 2, 1});  // mirrored, still facing the camera
    MeshRenderer* turned = Quad(5, 2, m);
    turned->transform()->SetPosition({0, 1.5f, 5});
    turned->transform()->SetEulerAngles({0, 180, 0});  // its back towards the camera
    Image img = Frame();
    // Projects the quads' centres to screen fractions. 0.57735 is tan 30, half of a 60 degree
    // vertical view, so at depth 5 the view reaches 2.89 up and 5.13 sideways. An x of 2 is then
    // 0.39 of the half width, giving 0.305 and 0.695.
    const float left = 0.5f - 2 / (5 * 0.57735f * 640 / 360) / 2;
    const float right = 0.5f + 2 / (5 * 0.57735f * 640 / 360) / 2;
    ExpectColor(At(img, left, 0.5f), Color::white());
    ExpectColor(At(img, right, 0.5f), Color::white());
    // The turned quad's centre, at about 0.76 of the height. The other two quads do not reach this
    // point, so black means the background shows through.
    ExpectColor(At(img, 0.5f, 0.5f + 1.5f / (5 * 0.57735f) / 2), Color::black());
    // All three quads share this material, so the change needs no new objects.
    m->doubleSided = true;
    img = Frame();
    ExpectColor(At(img, 0.5f, 0.5f + 1.5f / (5 * 0.57735f) / 2), Color::white());
}

TEST_F(GlRendererTest, TransparentBlendsOverWhatIsBehind) {
    Quad(10, 20, Unlit(Color::white()));
    auto glass = Unlit(Color(0, 0, 1, 0.5f));
    glass->blendMode = BlendMode::Transparent;
    Quad(5, 2, glass);
    Image img = Frame();
    // Half blue over white: red and green keep 0.5 of the white, and blue is 0.5 + 0.5 = 1.
    ExpectColor(At(img, 0.5f, 0.5f), Color(0.5f, 0.5f, 1.0f));
    ExpectColor(At(img, 0.1f, 0.1f), Color::white());
}

TEST_F(GlRendererTest, LightingShadesFacesByTheirAngle) {
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetEulerAngles({0, 0, 0});  // shining along +Z: onto faces towards -Z
    sun->AddComponent<Light>()->color = Color::white();
    Quad(5, 2, std::make_shared<Material>(Color::white()));
    // Ambient 0.2 plus full sunlight 1.0 makes 1.2, which is cut off at 1.
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(1, 1, 1));
    sun->transform()->SetEulerAngles({0, 60, 0});  // cos 60 = half the light
    // Ambient 0.2 plus half of the sunlight, 0.5.
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.7f, 0.7f, 0.7f));
    sun->SetActive(false);
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color(0.2f, 0.2f, 0.2f));
}

// Medium and Low light per vertex, High per pixel: on flat faces, lit from the front or from
// behind, they must agree.
TEST_F(GlRendererTest, LitFacesLookTheSameAtEveryQuality) {
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color::white();
    auto m = std::make_shared<Material>(Color::white());
    MeshRenderer* quad = Quad(5, 2, m);
    struct Case {
        float sunYaw, quadYaw;
        bool doubleSided;
        float light;
    };
    const Case cases[] = {
        {0, 0, false, 1.0f},     // full light on the face towards the camera
        {60, 0, false, 0.7f},    // at 60 degrees: half of it
        {180, 0, false, 0.2f},   // lit from behind: ambient only
        {180, 180, true, 0.2f},  // a two-sided sheet's back, its lit side away from us
        {0, 180, true, 1.0f},    // its back lit from the camera's side
    };
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        QualitySettings::SetQualityLevel(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(QualitySettings::name(level)) + " sun " +
                         std::to_string(c.sunYaw) + " quad " + std::to_string(c.quadYaw));
            sun->transform()->SetEulerAngles({0, c.sunYaw, 0});
            quad->transform()->SetEulerAngles({0, c.quadYaw, 0});
            // Each row sets both angles and this flag, so nothing carries over from the row
            // before.
            m->doubleSided = c.doubleSided;
            ExpectColor(At(Frame(), 0.5f, 0.5f), Color(c.light, c.light, c.light));
        }
    }
}

TEST_F(GlRendererTest, FogModesFollowTheirCurves) {
    Quad(40, 60, Unlit(Color(0.2f, 0.8f, 0.2f)));
    const Color fogColor(0.9f, 0.1f, 0.1f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStartDistance(0);
    RenderSettings::SetFogEndDistance(80);
    // Only the two exponential modes use the density: 0.02 * 40 = 0.8, so they leave exp(-0.8) =
    // 0.45 and exp(-0.8 * 0.8) = 0.53 of the surface. The linear mode uses the distances: (80 -
    // 40) / 80 = 0.5.
    RenderSettings::SetFogDensity(0.02f);
    struct Case {
        FogMode mode;
        float clear;  // the fraction of the surface's own colour left at 40
    };
    const Case cases[] = {{FogMode::Linear, 0.5f},
                          {FogMode::Exponential, std::exp(-0.8f)},
                          {FogMode::ExponentialSquared, std::exp(-0.64f)}};
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        QualitySettings::SetQualityLevel(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(QualitySettings::name(level)) + " mode " +
                         std::to_string(static_cast<int>(c.mode)));
            RenderSettings::SetFogMode(c.mode);
            ExpectColor(At(Frame(), 0.5f, 0.5f),
                        Color(0.2f, 0.8f, 0.2f) * c.clear + fogColor * (1 - c.clear));
        }
    }
}

// The gradient's horizon across the middle of a level view, the sun's glow where the quality
// level has it, and a texture in place of the gradient when a skybox is set.
TEST_F(GlRendererTest, SkyShowsItsGradientItsSunAndItsTexture) {
    camera->clearFlags = CameraClearFlags::Skybox;
    const Color top(0.1f, 0.2f, 0.8f), horizon(0.6f, 0.6f, 0.5f), ground(0.3f, 0.2f, 0.1f);
    RenderSettings::SetSkyGradient(top, horizon, ground);
    GameObject* sun = GameObject::Create("sun");
    Light* light = sun->AddComponent<Light>();
    // Dim on purpose of the sum below: the glow adds 0.2 * 1.75 = 0.35 to the horizon's 0.6, 0.6,
    // 0.5, which stays under 1. A brighter sun would be clipped and the sum could not be checked.
    light->color = Color(0.2f, 0.2f, 0.2f);
    light->intensity = 1;
    sun->transform()->SetEulerAngles({0, 180, 0});  // shining at the camera: the sun ahead
    QualitySettings::SetQualityLevel(0);            // no glow at the low level
    // Measured without the glow, so that the loop can check the glow as a plain difference from
    // this pixel.
    const Color plain = At(Frame(), 0.5f, 0.5f);
    ExpectColor(plain, horizon, 0.06f);  // the horizon runs across the middle
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(QualitySettings::name(level));
        QualitySettings::SetQualityLevel(level);
        const Image img = Frame();
        // s^400 * 1.5 + s^12 * 0.25 at the sun itself.
        const float glow = QualitySettings::level(level).skyGlow ? 0.2f * 1.75f : 0.0f;
        ExpectColor(At(img, 0.5f, 0.5f), plain + Color(glow, glow, glow, 0));
        // Well away from the sun: the gradient, darker towards the ground, bluer at the top.
        const Color up = At(img, 0.05f, 1.0f), down = At(img, 0.05f, 0.0f);
        // Only the direction of the change is checked here. The view does not reach straight up or
        // down, so the lower edge lies between the horizon's and the ground's red.
        EXPECT_GT(up.b, horizon.b);
        EXPECT_LT(up.r, horizon.r);
        EXPECT_LT(down.r, horizon.r);
        EXPECT_GT(down.r, ground.r);
    }
    // The material's colour tints the texture: 0.8 * 0.5 = 0.4 red, with green and blue unchanged.
    // All four texels are alike, so it does not matter which one a sample hits.
    auto box = std::make_shared<Material>(Color(0.5f, 1, 1));
    box->mainTexture = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            box->mainTexture->SetPixel(x, y, Color(0.8f, 0.4f, 0.2f));
    box->mainTexture->Apply();
    RenderSettings::SetSkybox(box);
    ExpectColor(At(Frame(), 0.3f, 0.3f), Color(0.4f, 0.4f, 0.2f));
}

TEST_F(GlRendererTest, EveryQualityLevelDrawsTheSamePicture) {
    Quad(10, 6, Unlit(Color(0.8f, 0.4f, 0.1f)));
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(0);
    RenderSettings::SetFogEndDistance(20);
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(QualitySettings::name(level));
        QualitySettings::SetQualityLevel(level);
        Image img = Frame();
        // The picture read back has the window's size even at a level that draws the scene
        // smaller.
        EXPECT_EQ(img.width, 640);
        // The quad at 10 is halfway to the fog's end at 20, so half its own colour is left and
        // half the fog's is added.
        ExpectColor(At(img, 0.5f, 0.5f),
                    Color(0.4f, 0.2f, 0.05f) + RenderSettings::fogColor() * 0.5f, 0.05f);
        // The quad does not reach this corner, and the fog must leave the cleared background
        // alone.
        ExpectColor(At(img, 0.02f, 0.02f), Color::black());
    }
}

TEST_F(GlRendererTest, OverlayDrawsOnTopAtFullSize) {
    QualitySettings::SetQualityLevel(0);  // the scene at a reduced scale; the overlay is not
    Quad(5, 20, Unlit(Color::white()));
    rs->overlay().AddRect(0, 0, 10, 10, Color::red());
    Image img = Frame();
    // The rectangle covers pixels 0 to 9, so (9, 9) is its last one and (11, 11) is past it. Exact
    // values are expected: a rectangle scaled up with the scene could have a soft or shifted edge.
    // Green tells the two apart, 0 in red and 255 in white.
    const std::uint8_t* p = img.pixel(9, 9);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    p = img.pixel(11, 11);
    EXPECT_EQ(p[1], 255);
    // The list is cleared each frame.
    img = Frame();
    // White again where the red was, without the rectangle being added a second time.
    EXPECT_EQ(img.pixel(5, 5)[1], 255);
}

TEST_F(GlRendererTest, ParticlesAppearAsGlowingQuads) {
    GameObject* fx = GameObject::Create("fx");
    fx->transform()->SetPosition({0, 0, 8});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // No emission over time and no speed: the one particle from Emit(1) is the only one, and it
    // stays in the middle of the view.
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = 3;
    ps->startColor = Color(1, 0.5f, 0);
    ps->Emit(1);
    const Color c = At(Frame(), 0.5f, 0.5f);
    // Loose bounds, as the exact brightness of the particle is not what is checked. Its colour has
    // no blue and neither has the background, so blue must stay near 0.
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.b, 0.05f);
    ps->Clear();
    ExpectColor(At(Frame(), 0.5f, 0.5f), Color::black());
}

}  // namespace
}  // namespace engine
