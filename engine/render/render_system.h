#pragma once
// The world's rendering service: the registry of enabled cameras, renderers, lights and
// particle systems, the scene environment (ambient, fog, sky), the screen size and the overlay
// list, and the frame's drawing through a backend.
//
// Each world gets one on first use: RenderSystem::Of(world) returns the render system
// registered with the world, or makes one, registers it and keeps it for that world. A runner
// may instead construct its own and AddSubsystem it before building the scene.
//
// Per frame: Animate(dt) simulates particles; Render() draws every enabled camera in
// ascending depth (opaque, then transparent back to front); EndFrame() draws the overlay and
// ends the backend's frame. Without a backend (headless) the null one is used.
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/environment.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/overlay_list.h"
#include "engine/render/render_collector.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class InterpolatedMotion;
class Light;
class Transform;
class ParticleSystem;
class RendererComponent;
class World;

class RenderSystem final : public Subsystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Of(World& world);
    // The render system registered with the world, or null.
    static RenderSystem* Find(const World& world);

    // Null restores the headless backend. The backend must outlive its use here.
    void SetRenderer(Renderer* renderer);
    Renderer& renderer() const { return *renderer_; }
    NullRenderer& nullRenderer() { return null_; }

    // The drawable size in pixels (the window's, or 1280x720 headless).
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    Environment& environment() { return environment_; }
    OverlayList& overlay() { return overlay_; }
    const RenderStats& stats() const { return stats_; }

    // Registration by the components while they are enabled and active.
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(RendererComponent* r);
    void Unregister(RendererComponent* r);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(InterpolatedMotion* m);
    void Unregister(InterpolatedMotion* m);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<RendererComponent*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    // Makes room, for every particle system of the world (active or not), in the list of those
    // drawn and in the system's own buffer: one first enabled mid-ride (the finish's confetti)
    // allocates nothing.
    void SceneBuilt() override;
    // After each physics step: the poses that objects with InterpolatedMotion are drawn between.
    void FixedStep(float dt) override;
    void Animate(float dt) override;
    void Render() override;
    void EndFrame() override;

  private:
    void BuildPass(Camera& camera, CameraPass& pass);
    // The correction of the nearest interpolated object at or above `t`, or null.
    const Matrix4x4* CorrectionFor(const Transform* t) const;

    NullRenderer null_;
    Renderer* renderer_ = &null_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    bool frameOpen_ = false;
    Environment environment_;
    OverlayList overlay_;
    RenderStats stats_;
    RenderCollector collector_;
    std::vector<Camera*> cameras_;  // in the order they were enabled
    std::vector<RendererComponent*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<InterpolatedMotion*> motions_;
    // Reused every frame: the motions whose picture this frame moves.
    std::vector<InterpolatedMotion*> moving_;
    std::vector<Camera*> sortedCameras_;
    std::vector<std::unique_ptr<CameraPass>> passes_;
    std::vector<std::uint32_t> particleOrder_;
};

}  // namespace engine
