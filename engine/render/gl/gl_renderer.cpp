/*
 * Draws a frame of camera passes and an overlay with OpenGL. BeginFrame frees dead GPU objects,
 * chooses between the window and an offscreen target, and clears it; DrawPass then draws opaque
 * items, sky and transparent items for one camera. DrawOverlay or EndFrame copies the target to
 * the window once, so passes belong before both. Meshes and textures are uploaded when first drawn
 * and again when their version changes. Shader variants are cached by key, and sceneInUse_ and
 * passStamp_ save repeated binds and uniform uploads, so code that binds another program must
 * reset sceneInUse_.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality_settings.h"

namespace engine {
namespace {

// The interleaved vertex of uploaded meshes.
struct MeshVertex {
    // Byte offsets are 0, 12, 24 and 32, 36 bytes in total; MeshFor's attribute pointers follow
    // this layout.
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

void SetColor3(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// Inverse transpose of the upper 3x3: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A transform squashed flat on one axis has determinant 0; the substitute keeps the division
    // below finite.
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float s = 1.0f / det;
    // Column-major; the inverse transpose is the cofactor matrix over the determinant.
    out[0] = A * s, out[1] = B * s, out[2] = C * s;
    out[3] = D * s, out[4] = E * s, out[5] = F * s;
    out[6] = G * s, out[7] = H * s, out[8] = I * s;
}

// The result, 0 to 3, fits the two bits that DrawItems shifts into bits 3 and 4 of the scene key,
// where SceneVariant turns it into FOG_MODE. 0 means no fog.
float FogModeCode(const Environment& e) {
    if (!e.fog) return 0;
    switch (e.fogMode) {
        case engine::FogMode::Linear:
            return 1;
        case engine::FogMode::Exponential:
            return 2;
        case engine::FogMode::ExponentialSquared:
            return 3;
    }
    // Reached when the mode holds a value outside the three cases; it is then treated as linear.
    return 1;
}

}  // namespace

// Matches part of the name, because drivers add details such as versions around it. The match is
// case-sensitive, and a null name, which glGetString gives on an error, counts as hardware.
bool GlRenderer::IsSoftwareRenderer(const char* name) {
    if (!name) return false;
    const std::string_view n(name);
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (n.find(cpu) != std::string_view::npos) return true;
    return false;
}

// Needs a current GL context. Throws when the context is too old or a shader does not build.
GlRenderer::GlRenderer() {
    const int version = epoxy_gl_version();
    // epoxy reports ten times the major version plus the minor, so 3.3 arrives as 33; the message
    // takes it apart again with / 10 and % 10.
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30)
        throw std::runtime_error("OpenGL ES 3.0 or OpenGL 3.3 is needed; the context offers " +
                                 std::to_string(version / 10) + "." + std::to_string(version % 10));
    // Changes the default quality before the first EnsureTarget reads the current level.
    if (IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))
        QualitySettings::SetDefaultLevel(kSoftwareQuality);
    // The fullest variants now, so a shader that does not build fails here, not mid-frame.
    SceneVariant(kTextured | kLit | kPixelLighting | 3u << 3 | 4u << 5);
    // The same variant without pixel lighting. 3u << 3 selects squared exponential fog and 4u << 5
    // four lights; other combinations are built when SceneVariant first meets their key.
    SceneVariant(kTextured | kLit | 3u << 3 | 4u << 5);
    // Texture and sun are built apart because DrawSky never asks for both: the glow needs a sky
    // without a skybox material.
    SkyVariant(kSkyTexture | kSkyFog);
    SkyVariant(kSkySun | kSkyFog);
    overlay_.Build("overlay", gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment);
    overlayScreen_ = overlay_.Uniform("u_screen");
    overlayTexture_ = overlay_.Uniform("u_texture");

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &quadIbo_);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    // The attribute setup below is recorded in this vertex array, together with the buffer bound
    // when each pointer is set, so DrawOverlay needs just to bind the array and refill the buffer.
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    // Gives the dynamic buffers their first storage and the shared quad indices: 4096 vertices
    // make 1024 quads and 6144 indices.
    EnsureDynamicCapacity(4096);
    // Comes last, after everything that can throw: a constructor that throws runs no destructor,
    // and RemoveWatcher would then not be called to match.
    gpu_release::AddWatcher();
}

// The GL context must still be current here, and also while the members are destroyed after this
// body, since the programs delete themselves then.
GlRenderer::~GlRenderer() {
    gpu_release::RemoveWatcher();
    for (auto& [serial, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [serial, t] : textures_)
        glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
}

// Returns the program for a key, building it on first use. Bits 3 and 4 of the key hold the fog
// mode and bits 5 to 7 the light count; the feature flags sit beside them. The slot is filled
// after Build succeeds, so a build that throws leaves it empty and the next request tries again.
GlRenderer::SceneProgram& GlRenderer::SceneVariant(unsigned key) {
    std::unique_ptr<SceneProgram>& slot = scenePrograms_[key % kSceneVariants];
    if (slot) return *slot;
    std::string defines;
    if (key & kTextured) defines += "#define TEXTURED\n";
    if (key & kLit) defines += "#define LIT\n";
    if (key & kPixelLighting) defines += "#define PIXEL_LIGHTING\n";
    defines += "#define FOG_MODE " + std::to_string((key >> 3) & 3u) + "\n";
    // The key's three bits could say up to 7; the shader is given 4 at most.
    defines += "#define LIGHT_COUNT " + std::to_string(std::min((key >> 5) & 7u, 4u)) + "\n";
    auto p = std::make_unique<SceneProgram>();
    p->program.Build("scene", gl_shaders::kSceneVertex, gl_shaders::kSceneFragment, defines);
    const GlProgram& g = p->program;
    // Filled by position, so this order has to match the member order of the uniform struct. A
    // uniform that a variant does not use gets location -1, which glUniform calls ignore.
    p->u = {g.Uniform("u_model"),       g.Uniform("u_normalMatrix"),
            g.Uniform("u_view"),        g.Uniform("u_viewProjection"),
            g.Uniform("u_uvTransform"), g.Uniform("u_texture"),
            g.Uniform("u_color"),       g.Uniform("u_emission"),
            g.Uniform("u_ambientSky"),  g.Uniform("u_ambientGround"),
            g.Uniform("u_lightDir"),    g.Uniform("u_lightColor"),
            g.Uniform("u_fog"),         g.Uniform("u_fogColor")};
    slot = std::move(p);
    return *slot;
}

// Works as SceneVariant does, with three on/off features and no counts in the key.
GlRenderer::SkyProgram& GlRenderer::SkyVariant(unsigned key) {
    std::unique_ptr<SkyProgram>& slot = skyPrograms_[key % kSkyVariants];
    if (slot) return *slot;
    std::string defines;
    if (key & kSkyTexture) defines += "#define SKY_TEXTURE\n";
    if (key & kSkySun) defines += "#define SKY_SUN\n";
    if (key & kSkyFog) defines += "#define SKY_FOG\n";
    auto p = std::make_unique<SkyProgram>();
    p->program.Build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, defines);
    const GlProgram& g = p->program;
    // Positional as well: a member added to SkyUniforms needs its name at the same place here.
    p->u = {g.Uniform("u_inverseViewProjection"),
            g.Uniform("u_top"),
            g.Uniform("u_horizon"),
            g.Uniform("u_ground"),
            g.Uniform("u_sunDir"),
            g.Uniform("u_sunColor"),
            g.Uniform("u_texture"),
            g.Uniform("u_tint"),
            g.Uniform("u_fogColor")};
    slot = std::move(p);
    return *slot;
}

// Makes a variant current and brings its per-camera uniforms up to date. Uniform values stay with
// their program, so each variant needs them once per pass: the first item that uses it uploads
// them, and later ones find the stamp equal.
GlRenderer::SceneProgram& GlRenderer::UseScene(unsigned key, const CameraPass& pass) {
    SceneProgram& p = SceneVariant(key);
    if (&p != sceneInUse_) {
        // Has to come before SetPassUniforms, because glUniform writes to the program in use.
        p.program.Use();
        sceneInUse_ = &p;
    }
    if (p.passStamp != passStamp_) {
        SetPassUniforms(p, pass);
        p.passStamp = passStamp_;
    }
    return p;
}

// Deletes the GL objects of meshes and textures reported as gone. One list carries the serials of
// both kinds, and a serial found among the meshes is not looked up among the textures, so the two
// kinds must not share serials. A serial that was never uploaded matches neither and is passed
// over.
void GlRenderer::ReleaseFreed() {
    gpu_release::Take(freed_);
    for (std::uint64_t serial : freed_) {
        if (auto m = meshes_.find(serial); m != meshes_.end()) {
            glDeleteVertexArrays(1, &m->second.vao);
            glDeleteBuffers(1, &m->second.vbo);
            glDeleteBuffers(1, &m->second.ibo);
            meshes_.erase(m);
        } else if (auto t = textures_.find(serial); t != textures_.end()) {
            glDeleteTextures(1, &t->second.id);
            textures_.erase(t);
        }
    }
}

// Reads the quality level at each frame's start, so a changed setting takes effect with the next
// frame. Afterwards either useTarget_ is set and the target is ready at its size, or the frame
// goes to the window at scale 1.
void GlRenderer::EnsureTarget() {
    const QualityLevel& q = QualitySettings::current();
    scale_ = std::clamp(q.renderScale, 0.1f, 1.0f);
    skyGlow_ = q.skyGlow;
    pixelLighting_ = q.pixelLighting;
    int samples = std::min(q.msaaSamples, maxSamples_);
    // For example, renderScale 0.5 with 4 samples gives a half-size target without multisampling.
    // OpenGL ES accepts a multisampled blit only between equal rectangles.
    if (scale_ < 1.0f) samples = 0;  // a multisampled copy cannot also be scaled
    useTarget_ = scale_ < 1.0f || samples > 0;
    if (!useTarget_) return;
    // At scale 0.75 a window 1280 wide gets a target 960 wide; the lower bound of 1 keeps a tiny
    // window from asking for an empty buffer.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale_)));
    // Rebuilds when the size or sample count differs. A failed build stores its size too, so the
    // same refused target is not tried again every frame; targetComplete_ remembers the refusal.
    if (!(targetFbo_ && w == targetWidth_ && h == targetHeight_ && samples == targetSamples_))
        targetComplete_ = BuildTarget(w, h, samples);
    if (!targetComplete_) {
        // Draw straight to the window rather than not at all.
        useTarget_ = false;
        scale_ = 1.0f;
    }
}

// Creates or resizes the offscreen buffers and tells whether GL can draw to them. The object names
// are kept across sizes and just get new storage, so the earlier picture is lost.
bool GlRenderer::BuildTarget(int w, int h, int samples) {
    if (!targetFbo_) {
        glGenFramebuffers(1, &targetFbo_);
        glGenRenderbuffers(1, &targetColor_);
        glGenRenderbuffers(1, &targetDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    // With 0 samples this gives ordinary single-sampled storage, so one path serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A multisampled target also needs a single-sampled buffer of the same size and format, which
    // Resolve copies into before it copies to the window.
    if (samples > 0) {
        if (!resolveFbo_) {
            glGenFramebuffers(1, &resolveFbo_);
            glGenRenderbuffers(1, &resolveColor_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColor_);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded even when incomplete, for the comparison in EnsureTarget.
    targetWidth_ = w;
    targetHeight_ = h;
    targetSamples_ = samples;
    return complete;
}

// Starts a frame for a window of this size in pixels. Must come before the frame's passes, since
// it fixes the target, the sizes and the cleared state that they build on.
void GlRenderer::BeginFrame(int width, int height) {
    ReleaseFreed();
    // A minimised window may report 0; a size of at least 1 keeps the later viewport and buffer
    // sizes valid.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    drawCalls_ = 0;
    resolved_ = false;
    // Forces the first UseScene of the frame to bind its program, whatever was bound between
    // frames.
    sceneInUse_ = nullptr;
    EnsureTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, useTarget_ ? targetFbo_ : 0);
    const int w = useTarget_ ? targetWidth_ : width_, h = useTarget_ ? targetHeight_ : height_;
    // glClear obeys the scissor box and the depth and colour masks, so state left over from
    // earlier drawing could leave parts of the buffers uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Parts of the screen that no camera covers stay black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Returns the uploaded form of a mesh, uploading it when it is new or its version moved on. The
// serial finds the entry and a zero vao marks one that was just made. An upload replaces both
// buffers whole, so changing one vertex costs as much as changing them all.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.serial()];
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<MeshVertex> data(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        MeshVertex& v = data[i];
        v.position[0] = pos[i].x, v.position[1] = pos[i].y, v.position[2] = pos[i].z;
        // Missing attributes get defaults: normals point up, texture coordinates are zero and
        // colours are white, which leaves the material's colour unchanged when multiplied. An
        // array that is not empty must be as long as the positions, because it is read with the
        // same index.
        const Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        const Vector2 t = uv.empty() ? Vector2::zero() : uv[i];
        v.uv[0] = t.x, v.uv[1] = t.y;
        const Color32 c = col.empty() ? Color32{255, 255, 255, 255} : Color32::From(col[i]);
        v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)),
                 data.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so the array must be bound first. It
    // is unbound at the end so that later index buffer binds do not land in this mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 4; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    g.version = mesh.version();
    return g;
}

// Returns the GL name for a texture, uploading it when new or changed; null stands for the plain
// white texture. The texture is bound here just when it is uploaded, so callers bind the returned
// name themselves. An upload goes to the active texture unit.
GLuint GlRenderer::TextureFor(const Texture2D* texture) {
    if (!texture) texture = Texture2D::White().get();
    GpuTexture& g = textures_[texture->serial()];
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels32().data());
    const bool point = texture->filterMode == FilterMode::Point;
    // The smooth minifying filter reads mipmaps and would find the texture incomplete without
    // them; the point filter reads the base level alone.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = texture->version();
    return g.id;
}

// Grows the buffers for camera-facing quads, at least doubling so that slowly rising counts seldom
// reallocate: with 4096 in place, 5000 vertices give 8192. The old contents are dropped, so call
// it before uploading. Capacity starts at 4096 and doubles, hence it stays a multiple of four and
// holds whole quads.
void GlRenderer::EnsureDynamicCapacity(std::size_t vertices) {
    if (vertices <= dynamicCapacity_) return;
    std::size_t capacity = std::max<std::size_t>(dynamicCapacity_ * 2, 4096);
    while (capacity < vertices)
        capacity *= 2;
    // Indices for quads: (0 1 2) (0 2 3) per four vertices.
    std::vector<std::uint32_t> indices(capacity / 4 * 6);
    for (std::uint32_t q = 0; q < capacity / 4; ++q) {
        // Quad 2 starts at vertex 8 and gets the indices 8 9 10 and 8 10 11.
        const std::uint32_t b = q * 4;
        const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(tri, tri + 6, indices.begin() + q * 6);
    }
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(DynamicVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    // Dynamic vertices have no normal; with the array off, the shader sees the constant that
    // DrawItems sets for attribute 1.
    glDisableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);
    dynamicCapacity_ = capacity;
}

// Fills the background of one camera, from a skybox texture or from three colours with an optional
// sun glow. Runs inside DrawPass after the opaque items and relies on their depth values and on
// the pass's viewport and scissor.
void GlRenderer::DrawSky(const CameraPass& pass) {
    const Environment& env = *pass.environment;
    // Directions only: the view's rotation without its translation.
    Matrix4x4 rotation = pass.view;
    // Elements 12 to 14 hold the translation of a column-major matrix. Without them, moving the
    // camera does not shift the sky.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    const Matrix4x4 inverse = (pass.projection * rotation).inverse();
    const Material* box = env.skybox.get();
    // The glow takes light 0 as the sun, so the light count is checked before lights[0] is read
    // below.
    const bool sunGlow = !box && env.sun && skyGlow_ && pass.lightCount > 0;
    SkyProgram& p =
        SkyVariant((box ? kSkyTexture : 0u) | (sunGlow ? kSkySun : 0u) | (env.fog ? kSkyFog : 0u));
    const SkyUniforms& u = p.u;
    p.program.Use();
    // A sky program is bound now. Without the reset, UseScene could take the last scene program
    // for the current one, and the transparent items would be drawn with the sky's shader.
    sceneInUse_ = nullptr;
    glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, inverse.m);
    // A variant that does not use one of these colours has location -1 for it, and the call does
    // nothing.
    SetColor3(u.top, env.skyTopColor);
    SetColor3(u.horizon, env.skyHorizonColor);
    SetColor3(u.ground, env.skyGroundColor);
    if (sunGlow) {
        const Vector3 sun = -pass.lights[0].direction;
        glUniform3f(u.sunDir, sun.x, sun.y, sun.z);
        // Intensity is capped for the glow: a light of 3 counts as 1.5 here, while the scene's
        // lighting gets the full 3.
        SetColor3(u.sunColor, pass.lights[0].color * std::min(pass.lights[0].intensity, 1.5f));
    }
    if (box) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(box->mainTexture.get()));
        glUniform1i(u.texture, 0);
        glUniform4f(u.tint, box->color.r, box->color.g, box->color.b, box->color.a);
    }
    SetColor3(u.fogColor, env.fogColor);
    // On the far plane: it passes only where the cleared depth is still 1.
    glEnable(GL_DEPTH_TEST);
    // Equality has to pass, since the sky's depth equals the cleared value of 1; GL_LESS would
    // reject the whole sky. Depth writes are off because the sky hides nothing.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Has no attributes, so the vertex shader must make its three vertices without any input. It
    // is bound all the same, because a core profile refuses to draw without a vertex array.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Uploads what is the same for all items of a pass: camera matrices, ambient light and lights. The
// program must be in use; UseScene sees to that.
void GlRenderer::SetPassUniforms(const SceneProgram& program, const CameraPass& pass) {
    const Environment& env = *pass.environment;
    const SceneUniforms& u = program.u;
    glUniformMatrix4fv(u.view, 1, GL_FALSE, pass.view.m);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, pass.viewProjection.m);
    glUniform1i(u.texture, 0);
    // Unlit variants lack the ambient uniform, so its missing location tells that the light values
    // below would go unused.
    if (u.ambientSky < 0) return;  // unlit
    const Color sky = env.ambientSkyColor * env.ambientIntensity;
    const Color ground =
        env.ambientMode == AmbientMode::Flat ? sky : env.ambientGroundColor * env.ambientIntensity;
    SetColor3(u.ambientSky, sky);
    SetColor3(u.ambientGround, ground);
    // Starts at zero, so slots beyond lightCount are black lights. The loop trusts lightCount to
    // be at most kMaxLights, the size of these arrays.
    float dirs[CameraPass::kMaxLights * 3] = {};
    float colors[CameraPass::kMaxLights * 3] = {};
    for (int i = 0; i < pass.lightCount; ++i) {
        // The shader gets the direction towards the light, hence the minus: a light shining
        // straight down (0, -1, 0) is sent as (0, 1, 0).
        const Vector3 d = -pass.lights[i].direction.normalized();
        const Color c = pass.lights[i].color * pass.lights[i].intensity;
        dirs[i * 3] = d.x, dirs[i * 3 + 1] = d.y, dirs[i * 3 + 2] = d.z;
        colors[i * 3] = c.r, colors[i * 3 + 1] = c.g, colors[i * 3 + 2] = c.b;
    }
    glUniform3fv(u.lightDir, CameraPass::kMaxLights, dirs);
    glUniform3fv(u.lightColor, CameraPass::kMaxLights, colors);
}

// Draws a list in the order given. State is compared with the previous item's, so neighbours that
// share material and texture skip the program, texture and blend setup; a list sorted that way
// draws faster. Items with a mesh use its own buffers, the others a range of the pass's dynamic
// vertices.
void GlRenderer::DrawItems(const CameraPass& pass, const std::vector<DrawItem>& items,
                           bool transparent) {
    if (items.empty()) return;
    const Environment& env = *pass.environment;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent items are tested against the opaque depth but leave no depth of their own, so
    // one does not cut out another that is drawn later.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    const Material* lastMaterial = nullptr;
    const Texture2D* lastTexture = nullptr;
    const SceneProgram* program = nullptr;
    // Becomes bits 5 to 7 of the key, in the range SceneVariant supports.
    const unsigned lights = static_cast<unsigned>(std::clamp(pass.lightCount, 0, 4));
    bool first = true;
    for (const DrawItem& item : items) {
        const Material& m = *item.material;
        // The item's own texture wins over the material's; with neither, the variant without
        // texturing is used.
        const Texture2D* tex = item.texture ? item.texture : m.mainTexture.get();
        const bool newMaterial = first || &m != lastMaterial;
        // A new texture alone matters too: going from a texture to none changes the key and with
        // it the program.
        if (newMaterial || tex != lastTexture) {
            const unsigned fog = env.fog && m.fog ? static_cast<unsigned>(FogModeCode(env)) : 0u;
            unsigned key = (tex ? kTextured : 0u) | fog << 3;
            // Lighting bits are added for lit materials alone, so an unlit material keeps one
            // variant however many lights the pass has.
            if (m.lit) key |= kLit | (pixelLighting_ ? kPixelLighting : 0u) | lights << 5;
            const SceneProgram& p = UseScene(key, pass);
            if (tex) glBindTexture(GL_TEXTURE_2D, TextureFor(tex));
            if (newMaterial) {
                if (m.blendMode == BlendMode::Opaque) {
                    glDisable(GL_BLEND);
                } else {
                    glEnable(GL_BLEND);
                    // The destination alpha stays opaque so read-backs are never see-through.
                    if (m.blendMode == BlendMode::Additive)
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                    else
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                }
            }
            // Material uniforms belong to a program, so a switch of program needs them again even
            // when the material is the same.
            if (newMaterial || &p != program) {
                const SceneUniforms& u = p.u;
                SetColor3(u.emission, m.emissionInEffect());
                glUniform4f(u.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y,
                            m.mainTextureOffset.x, m.mainTextureOffset.y);
                glUniform4f(u.fog, env.fogStartDistance, env.fogEndDistance, env.fogDensity, 0.0f);
                // Additive light fades to nothing in fog rather than to the fog's colour.
                SetColor3(u.fogColor,
                          m.blendMode == BlendMode::Additive ? Color::black() : env.fogColor);
            }
            program = &p;
            lastMaterial = &m;
            lastTexture = tex;
        }
        const SceneUniforms& u = program->u;
        // Sent for every item, outside the block above, because the tint can differ between items
        // that share a material.
        const Color c = m.color * item.tint;
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        first = false;
        if (item.mesh) {
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                // Clockwise triangles face the camera; a mirroring transform reverses them.
                glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            }
            const GpuMesh& g = MeshFor(*item.mesh);
            float nm[9];
            NormalMatrix(item.model, nm);
            glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, nm);
            // A submesh is a range of the mesh's one index buffer. The offset passed to GL is in
            // bytes, hence indexStart times four.
            const Mesh::SubMesh& sm = item.mesh->subMesh(item.subMesh);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(sm.indexStart * sizeof(std::uint32_t)));
        } else {
            // Camera-facing quads and sprites: already in world space, seen from either side.
            glDisable(GL_CULL_FACE);
            // The vertices are already in world space, so the model and normal matrices are reset
            // to identity; the program may still hold those of a mesh drawn before.
            const Matrix4x4 identity;
            const float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            glUniformMatrix4fv(u.model, 1, GL_FALSE, identity.m);
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, nm);
            glBindVertexArray(dynamicVao_);
            // The constant normal for the disabled attribute 1. It is context state and not part
            // of the vertex array, so it is set beside the draw.
            glVertexAttrib3f(1, 0, 0, -1);
            // Four vertices use six indices. firstVertex 8 with vertexCount 12 draws 18 indices
            // from index 12, which is byte 48. The quad indices count from the start of the
            // buffer, so no base vertex is needed, but both numbers must be multiples of four.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(item.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(item.firstVertex / 4 * 6 * sizeof(std::uint32_t)));
        }
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

// Draws one camera's view into its rectangle of the frame. Belongs between BeginFrame and the copy
// in Resolve: with an offscreen target, a pass drawn after that copy would not reach the window. A
// pass without an environment is skipped.
void GlRenderer::DrawPass(const CameraPass& pass) {
    if (!pass.environment) return;
    const float scale = useTarget_ ? scale_ : 1.0f;
    // Viewports come in window pixels and are scaled to the target: at scale 0.5, a right half at
    // x 640 with width 640 becomes x 320 with width 320.
    const int x = static_cast<int>(std::lround(static_cast<float>(pass.viewportX) * scale));
    const int y = static_cast<int>(std::lround(static_cast<float>(pass.viewportY) * scale));
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pass.viewportWidth) * scale)));
    const int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pass.viewportHeight) * scale)));
    glBindFramebuffer(GL_FRAMEBUFFER, useTarget_ ? targetFbo_ : 0);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor does, so a camera clears its own
    // rectangle and leaves its neighbours alone.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The depth part of glClear is ignored while depth writes are off.
    glDepthMask(GL_TRUE);
    switch (pass.clearFlags) {
        case CameraClearFlags::Skybox:  // the sky is drawn after the opaque geometry
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b,
                         1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    if (!pass.dynamicVertices.empty()) {
        // Growing replaces the storage, so it has to happen before the upload. The vertices go in
        // ahead of both item lists, because either may refer to them.
        EnsureDynamicCapacity(pass.dynamicVertices.size());
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(dynamicCapacity_ * sizeof(DynamicVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(
            GL_ARRAY_BUFFER, 0,
            static_cast<GLsizeiptr>(pass.dynamicVertices.size() * sizeof(DynamicVertex)),
            pass.dynamicVertices.data());
    }
    // Marks the pass uniforms of all variants as outdated, so it must change before the first item
    // is drawn. Without it, a second camera would be drawn with the first one's matrices.
    ++passStamp_;
    DrawItems(pass, pass.opaque, false);
    if (pass.clearFlags == CameraClearFlags::Skybox) {
        // Behind everything, with the depth test: only the pixels that no opaque surface covered
        // run the sky's shader (on a software renderer that is most of a frame's cost).
        DrawSky(pass);
    }
    // After the sky, because blending needs the finished background, and the sky would paint over
    // transparent items, which leave no depth.
    DrawItems(pass, pass.transparent, true);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Copies the offscreen picture to the window, once per frame. The flag is set even when there is
// no target, and BeginFrame clears it.
void GlRenderer::Resolve() {
    if (resolved_) return;
    resolved_ = true;
    if (!useTarget_) return;
    // A blit is clipped by the scissor box as well.
    glDisable(GL_SCISSOR_TEST);
    GLuint source = targetFbo_;
    // Two steps for a multisampled target: first the samples are merged into a buffer of equal
    // size and format, as OpenGL ES requires, then that goes to the window, whose format may
    // differ.
    if (targetSamples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering smooths an enlarged picture; at equal size, nearest copies the pixels
    // exactly.
    const bool scaled = targetWidth_ != width_ || targetHeight_ != height_;
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the overlay over the finished scene at full window resolution, so a lowered render scale
// does not blur it. The copy comes first even for an empty overlay; done later, it would paint
// over the batches.
void GlRenderer::DrawOverlay(const OverlayList& overlay) {
    Resolve();
    if (overlay.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    overlay_.Use();
    // The overlay program is bound now, so UseScene must not trust its cached one.
    sceneInUse_ = nullptr;
    glUniform2f(overlayScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(overlayTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    const auto& verts = overlay.vertices();
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // Grows to twice the old capacity or to the needed count, whichever is more: from 600, a need
    // for 700 gives 1200 and a need for 2000 gives 2000.
    if (verts.size() > overlayCapacity_)
        overlayCapacity_ = std::max(verts.size(), overlayCapacity_ * 2);
    // Fresh storage each frame (the driver may still be reading last frame's).
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity_ * sizeof(OverlayVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)), verts.data());
    // Batches are drawn in list order without a depth test, so later ones cover earlier ones.
    for (const OverlayBatch& b : overlay.batches()) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative size and would keep the previous box; clamped to 0, the batch
            // draws nothing. The box is in window pixels counted from the bottom left, as
            // glScissor takes it.
            glScissor(b.clip.x, b.clip.y, std::max(0, b.clip.width), std::max(0, b.clip.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A batch without a texture gets the white one, so one shader serves both kinds.
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                     static_cast<GLsizei>(b.vertexCount));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Brings the picture to the window when no DrawOverlay call did so, and allows ReadPixels from now
// on.
void GlRenderer::EndFrame() {
    Resolve();
    haveFrame_ = true;
}

// Copies the window's picture into out as RGBA bytes, bottom row first as GL delivers it. Returns
// false before the first finished frame, and on a GL error, when out is already resized but its
// pixels mean nothing. Call it before the buffers are swapped, since a swap may leave the contents
// undefined.
bool GlRenderer::ReadPixels(Image& out) {
    if (!haveFrame_) return false;
    // Drops errors left by earlier calls, so that the check at the end speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // Rows of four-byte pixels are multiples of four, so GL adds no padding and the size computed
    // above fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // The window's alpha channel means nothing to a picture of it.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
