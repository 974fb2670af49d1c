#pragma once
// The OpenGL ES 3.0 backend (libepoxy), also running on desktop GL 3.3 core. Needs a current
// context for its whole life; construction throws std::runtime_error when the context is too
// old or a shader does not build.
//
// Meshes and textures are uploaded on first use and again when their version changes; GPU
// copies of freed resources are deleted at the start of the next frame. A quality level that
// draws the scene below full scale or multisampled draws it into an off-screen target, copied
// to the window before the overlay is drawn at full size; the others draw straight to the
// window. Scene and sky shaders are built in variants for what a draw needs (gl_shaders.h).
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
  public:
    // Made on a software renderer, it lowers the default quality level to this one.
    static constexpr int kSoftwareQuality = 1;
    // Whether a GL_RENDERER string names a renderer that draws on the processor.
    static bool IsSoftwareRenderer(const char* name);

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    const char* name() const override { return "gl"; }
    void BeginFrame(int width, int height) override;
    void DrawPass(const CameraPass& pass) override;
    void DrawOverlay(const OverlayList& overlay) override;
    void EndFrame() override;
    bool ReadPixels(Image& out) override;

    // Number of draw calls in the last frame.
    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    struct SceneUniforms {
        GLint model, normalMatrix, view, viewProjection, uvTransform, texture, color, emission,
            ambientSky, ambientGround, lightDir, lightColor, fog, fogColor;
    };
    // One variant of the scene shader (see gl_shaders.h) and the pass whose uniforms it holds.
    struct SceneProgram {
        GlProgram program;
        SceneUniforms u{};
        std::uint64_t passStamp = 0;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, top, horizon, ground, sunDir, sunColor, texture, tint,
            fogColor;
    };
    struct SkyProgram {
        GlProgram program;
        SkyUniforms u{};
    };
    // A scene variant's key: these flags, the fog mode (0-3) at bit 3, the light count (0-4) at
    // bit 5.
    static constexpr unsigned kTextured = 1, kLit = 2, kPixelLighting = 4;
    static constexpr unsigned kSceneVariants = 1u << 8;
    static constexpr unsigned kSkyTexture = 1, kSkySun = 2, kSkyFog = 4, kSkyVariants = 8;

    SceneProgram& SceneVariant(unsigned key);
    SkyProgram& SkyVariant(unsigned key);
    // Puts the variant in use with this pass's uniforms.
    SceneProgram& UseScene(unsigned key, const CameraPass& pass);
    void ReleaseFreed();
    void EnsureTarget();
    // (Re)allocates the off-screen target; false when the driver will not draw into it.
    bool BuildTarget(int width, int height, int samples);
    void Resolve();
    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture2D* texture);
    void DrawSky(const CameraPass& pass);
    void SetPassUniforms(const SceneProgram& program, const CameraPass& pass);
    void DrawItems(const CameraPass& pass, const std::vector<DrawItem>& items, bool transparent);
    void EnsureDynamicCapacity(std::size_t vertices);

    // Built when first needed: a level uses a handful of the variants.
    std::array<std::unique_ptr<SceneProgram>, kSceneVariants> scenePrograms_;
    std::array<std::unique_ptr<SkyProgram>, kSkyVariants> skyPrograms_;
    const SceneProgram* sceneInUse_ = nullptr;
    std::uint64_t passStamp_ = 0;
    GlProgram overlay_;
    GLint overlayScreen_ = -1, overlayTexture_ = -1;

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<std::uint64_t> freed_;

    GLuint emptyVao_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0, quadIbo_ = 0;
    std::size_t dynamicCapacity_ = 0;  // vertices
    GLuint overlayVao_ = 0, overlayVbo_ = 0;
    std::size_t overlayCapacity_ = 0;  // vertices

    // Off-screen scene target (none while drawing straight to the window).
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    // Multisampled targets resolve here first: GL ES copies samples only between buffers of
    // one format, and the window's format is the platform's choice.
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = 0;
    bool useTarget_ = false;
    bool targetComplete_ = false;
    float scale_ = 1.0f;
    bool skyGlow_ = true;
    bool pixelLighting_ = true;

    int width_ = 0, height_ = 0;
    bool resolved_ = false;
    bool haveFrame_ = false;
    int drawCalls_ = 0;
    int maxSamples_ = 0;
};

}  // namespace engine
