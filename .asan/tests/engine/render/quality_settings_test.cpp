// The renderer's default quality: software renderers are told apart by name, and a level the
// player chose is never replaced by a renderer's default.
#include <gtest/gtest.h>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/quality_settings.h"

namespace engine {
namespace {

TEST(QualitySettingsTest, SoftwareRenderersAreKnownByName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlRenderer::IsSoftwareRenderer(c.name), c.software) << (c.name ? c.name : "null");
}

TEST(QualitySettingsTest, AChosenLevelOutlivesARenderersDefault) {
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetDefaultLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(2);
}

}  // namespace
}  // namespace engine
