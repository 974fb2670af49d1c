/*
 * Covers a material on its own and then as a renderer uses it. Properties set by name must end up
 * in the public fields, while keywords and the blend mode decide what takes effect at draw time.
 * The last test runs a frame with a recording null renderer and compares material pointers in the
 * draw list, which shows that a renderer's private copy is what gets submitted.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

TEST(MaterialTest, EmissionGlowsOnlyWhileTheKeywordIsEnabled) {
    Material m(Color::white());
    const Color glow(0.2f, 0.4f, 0.6f);
    m.SetColor("_EmissionColor", glow);
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    // A stored emission colour reads as black here until the keyword is on, so setting the colour
    // alone does not make anything glow.
    EXPECT_EQ(m.emissionInEffect(), Color::black());
    EXPECT_EQ(m.GetColor("_EmissionColor"), glow);  // kept, just not in effect

    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");  // enabling twice is still one keyword
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    EXPECT_EQ(m.emissionInEffect(), glow);

    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.emissionInEffect(), Color::black());
    // Other keywords are plain flags.
    m.EnableKeyword("_ALPHATEST_ON");
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(m.emissionInEffect(), Color::black());
}

TEST(MaterialTest, NamedPropertiesReachTheFieldsTheDrawUses) {
    Material m;
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.color, Color::red());
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_FLOAT_EQ(m.mainTextureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(m.mainTextureOffset.y, 0.5f);
    // Writing the field directly must show through the named getter too: both names stand for one
    // value, not two that could drift apart.
    m.mainTextureOffset = {0.75f, 0};
    EXPECT_FLOAT_EQ(m.GetTextureOffset("_MainTex").x, 0.75f);
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture, tex);
    // Unknown names keep what was set without touching the known ones.
    m.SetColor("_TintColor", Color::green());
    EXPECT_EQ(m.GetColor("_TintColor"), Color::green());
    EXPECT_EQ(m.color, Color::red());
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    // A texture name that was never set gives null rather than an error.
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
}

TEST(MaterialTest, QueueFollowsBlendModeUnlessSet) {
    Material m;
    EXPECT_EQ(m.renderQueue(), 2000);
    m.blendMode = BlendMode::Transparent;
    EXPECT_EQ(m.renderQueue(), 3000);
    // An explicit queue wins over the 3000 that the transparent blend mode would give.
    m.SetRenderQueue(2500);
    EXPECT_EQ(m.renderQueue(), 2500);
}

// A renderer's material() is its own copy: changing it leaves the shared material and the
// other renderers alone, and the copy is what gets drawn.
TEST(MaterialTest, RendererMaterialIsAnInstance) {
    World world;
    RenderSystem& rs = RenderSystem::Of(world);
    // Turned on before the frame runs, because the draw items are read back from the recorded
    // pass.
    rs.nullRenderer().SetRecording(true);
    auto shared = std::make_shared<Material>(Color::white(), "Paint");
    auto mesh = MeshBuilders::Box();
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({-1, 0, 5});
    auto* ra = a->AddComponent<MeshRenderer>(mesh, shared);
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 0, 5});
    auto* rb = b->AddComponent<MeshRenderer>(mesh, shared);
    GameObject::Create("cam")->AddComponent<Camera>();

    // The first call makes the copy and switches this renderer over to it. Later calls return the
    // same pointer, so edits made through it last.
    std::shared_ptr<Material> own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own);  // made once
    own->mainTextureOffset = {0.5f, 0};
    own->EnableKeyword("_EMISSION");
    EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0);
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    // Read through sharedMaterial(), since asking for material() would give this renderer a copy
    // of its own.
    EXPECT_EQ(rb->sharedMaterial(), shared);

    world.Frame(0.02f);
    ASSERT_EQ(rs.nullRenderer().lastPasses().size(), 1u);
    const auto& opaque = rs.nullRenderer().lastPasses()[0].opaque;
    ASSERT_EQ(opaque.size(), 2u);
    int seenOwn = 0, seenShared = 0;
    for (const DrawItem& d : opaque) {
        // Adds 1 when the pointers match. One hit for each material means that one box drew with
        // the copy and the other still with the shared one.
        seenOwn += d.material == own.get();
        seenShared += d.material == shared.get();
    }
    EXPECT_EQ(seenOwn, 1);
    EXPECT_EQ(seenShared, 1);

    // Assigning a shared material again drops the instance.
    ra->SetSharedMaterial(shared);
    EXPECT_EQ(ra->sharedMaterial(), shared);
    // Asking again after the reset makes a fresh copy, so the result differs from the shared
    // material once more.
    EXPECT_NE(ra->material(), shared);
}

}  // namespace
}  // namespace engine
