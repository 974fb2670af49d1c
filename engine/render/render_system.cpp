/*
 * Keeps the lists of cameras, renderers, lights, particle systems and motions registered with it
 * and draws them each frame. FixedStep records poses and Animate advances particles; Render then
 * opens a frame and builds and draws one CameraPass per camera, and EndFrame adds the overlay and
 * closes the frame. frameOpen_ pairs each BeginFrame with one EndFrame, even if Render runs twice
 * or the renderer is swapped in between. moving_ holds the motions to be corrected in the current
 * picture, which BuildPass looks up through CorrectionFor.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/interpolated_motion.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer_component.h"

namespace engine {
namespace {
// Render systems made by Of(), one per world address. A world that died leaves its entry
// behind; the next world at that address has no render system registered, so Of() replaces
// the stale entry instead of using it.
std::map<const World*, std::unique_ptr<RenderSystem>>& Owned() {
    static std::map<const World*, std::unique_ptr<RenderSystem>> owned;
    return owned;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Find(const World& world) {
    return world.GetSubsystem<RenderSystem>();
}

RenderSystem& RenderSystem::Of(World& world) {
    if (RenderSystem* rs = Find(world)) return *rs;
    auto& slot = Owned()[&world];
    // The map owns the system, while the world is handed a plain pointer to it.
    slot = std::make_unique<RenderSystem>();
    world.AddSubsystem(slot.get());
    return *slot;
}

void RenderSystem::SetRenderer(Renderer* renderer) {
    // A frame must be closed on the renderer that opened it, so this comes before the switch. A
    // null argument selects null_, which spares the callers a null check.
    if (frameOpen_) {
        renderer_->EndFrame();
        frameOpen_ = false;
    }
    renderer_ = renderer ? renderer : &null_;
}

void RenderSystem::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void RenderSystem::Register(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Unregister(Camera* c) {
    EraseValue(cameras_, c);
}

void RenderSystem::Register(RendererComponent* r) {
    // Each renderer stores its own slot in the list, negative when unregistered, so neither
    // registering nor unregistering has to search.
    if (r->registryIndex_ >= 0) return;
    r->registryIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderSystem::Unregister(RendererComponent* r) {
    const int i = r->registryIndex_;
    // The slot must hold r itself; otherwise an index that does not belong to this list would
    // remove some other renderer.
    if (i < 0 || i >= static_cast<int>(renderers_.size()) ||
        renderers_[static_cast<std::size_t>(i)] != r)
        return;
    // Order does not matter here (draws are sorted): move the last one into the gap.
    renderers_[static_cast<std::size_t>(i)] = renderers_.back();
    renderers_[static_cast<std::size_t>(i)]->registryIndex_ = i;
    renderers_.pop_back();
    // Has to come last: when r was the final entry, the gap was filled with r itself and its index
    // written back.
    r->registryIndex_ = -1;
}

void RenderSystem::Register(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Unregister(Light* l) {
    EraseValue(lights_, l);
}

void RenderSystem::SceneBuilt() {
    World* world = World::current();
    if (!world) return;
    std::vector<ParticleSystem*> systems;
    world->FindObjectsOfType(systems, true);
    particles_.reserve(systems.size());
    // Reserves the particle storage ahead of time, so that emission up to maxParticles need not
    // reallocate while the game runs.
    for (ParticleSystem* p : systems)
        p->particles_.reserve(static_cast<std::size_t>(std::max(0, p->maxParticles)));
}

void RenderSystem::Register(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) == particles_.end())
        particles_.push_back(p);
}
void RenderSystem::Unregister(ParticleSystem* p) {
    EraseValue(particles_, p);
}

void RenderSystem::Register(InterpolatedMotion* m) {
    if (std::find(motions_.begin(), motions_.end(), m) == motions_.end()) motions_.push_back(m);
}
void RenderSystem::Unregister(InterpolatedMotion* m) {
    EraseValue(motions_, m);
    // moving_ keeps its entries until a later Render clears it, so a motion that goes away in
    // between must leave this list too.
    EraseValue(moving_, m);
}

void RenderSystem::FixedStep(float) {
    for (InterpolatedMotion* m : motions_)
        m->Record();
}

// Climbs from t towards the root and returns the nearest motion's correction. Corrections further
// up are not combined with it, as each one is already in world space. Null means the object is
// drawn where it is.
const Matrix4x4* RenderSystem::CorrectionFor(const Transform* t) const {
    if (moving_.empty()) return nullptr;
    for (; t; t = t->parent())
        for (const InterpolatedMotion* m : moving_)
            if (m->transform() == t) return &m->correction();
    return nullptr;
}

void RenderSystem::Animate(float dt) {
    for (ParticleSystem* p : particles_)
        p->Simulate(dt);
}

void RenderSystem::Render() {
    stats_ = {};
    // A second Render without EndFrame closes the earlier frame without its overlay, which stays
    // queued for the next EndFrame.
    if (frameOpen_) renderer_->EndFrame();
    renderer_->BeginFrame(width_, height_);
    frameOpen_ = true;
    // The frame stays open here, so EndFrame still draws the overlay and closes it.
    if (!renderer_->wantsPasses()) return;

    // How far the frame has come between the latest physics step and the next one.
    moving_.clear();
    if (const World* w = World::current(); w && !motions_.empty()) {
        const Clock& c = w->clock();
        // With a fixed step of 0.02 s and 0.005 s accumulated, alpha is 0.25: a quarter of the way
        // from the previous pose to the latest. Without a fixed step it is 1, for which Prepare
        // returns false and the latest pose is drawn.
        const float alpha =
            c.fixedDeltaTime > 0 ? static_cast<float>(c.accumulator / c.fixedDeltaTime) : 1.0f;
        for (InterpolatedMotion* m : motions_)
            if (m->Prepare(std::clamp(alpha, 0.0f, 1.0f))) moving_.push_back(m);
    }

    // Ascending depth; cameras of equal depth keep the order they were enabled in.
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    // An insertion sort; the strict comparison never swaps equal depths, so depths 0, 0, -1 become
    // -1, 0, 0 with the two zeros in their old order.
    for (std::size_t i = 1; i < sortedCameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth;
             --j)
            std::swap(sortedCameras_[j], sortedCameras_[j - 1]);

    for (std::size_t i = 0; i < sortedCameras_.size(); ++i) {
        // Passes are kept from frame to frame and reused by position; holding them by pointer
        // keeps their addresses when the vector grows.
        if (passes_.size() <= i) passes_.push_back(std::make_unique<CameraPass>());
        CameraPass& pass = *passes_[i];
        BuildPass(*sortedCameras_[i], pass);
        renderer_->DrawPass(pass);
    }
}

void RenderSystem::EndFrame() {
    if (frameOpen_) {
        stats_.overlayTriangles = static_cast<int>(overlay_.vertices().size() / 3);
        renderer_->DrawOverlay(overlay_);
        renderer_->EndFrame();
        frameOpen_ = false;
    }
    // Cleared even when no frame was open, so overlay geometry does not pile up.
    overlay_.Clear();
}

void RenderSystem::BuildPass(Camera& camera, CameraPass& pass) {
    const Transform* t = camera.transform();
    // A camera moved by the physics steps is drawn from between its last two poses as well.
    const Matrix4x4* moved = CorrectionFor(t);
    pass.view = camera.worldToCameraMatrix();
    // The corrected camera's matrix is the correction times its own, and inverting that product
    // reverses the order, so the inverse correction goes on the right.
    if (moved) pass.view = pass.view * moved->inverse();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.position = moved ? moved->MultiplyPoint3x4(t->position()) : t->position();
    pass.forward = moved ? moved->MultiplyVector(t->forward()) : t->forward();
    const Vector3 right = moved ? moved->MultiplyVector(t->right()) : t->right();
    const Vector3 up = moved ? moved->MultiplyVector(t->up()) : t->up();
    const ViewportRect& r = camera.rect;
    pass.viewportX = static_cast<int>(std::lround(r.x * static_cast<float>(width_)));
    pass.viewportY = static_cast<int>(std::lround(r.y * static_cast<float>(height_)));
    pass.viewportWidth = camera.pixelWidth();
    pass.viewportHeight = camera.pixelHeight();
    pass.clearFlags = camera.clearFlags;
    pass.backgroundColor = camera.backgroundColor;
    pass.environment = &environment_;
    pass.lightCount = 0;
    // Lights are taken in list order; those past kMaxLights are left out of the pass.
    for (Light* l : lights_) {
        if (pass.lightCount == CameraPass::kMaxLights) break;
        DirectionalLightData& d = pass.lights[pass.lightCount++];
        d.direction = l->transform()->forward();
        d.color = l->color;
        d.intensity = l->intensity;
    }

    // These are the corrected axes, so that the particle quads face the camera as it is drawn, not
    // as it was simulated.
    collector_.Begin(pass, right, up);
    const LayerMask mask = camera.cullingMask;
    for (RendererComponent* rc : renderers_) {
        if (!mask.Contains(rc->gameObject()->layer())) continue;
        const std::size_t before = pass.opaque.size() + pass.transparent.size();
        collector_.SetCorrection(CorrectionFor(rc->transform()));
        rc->Collect(collector_);
        // A renderer that added no draw item counts as culled. Those skipped by the layer mask do
        // not, and with several cameras one renderer can count more than once.
        if (pass.opaque.size() + pass.transparent.size() == before) ++stats_.culled;
    }
    // Particles live in world space once emitted: drawn where they are.
    collector_.SetCorrection(nullptr);
    for (ParticleSystem* p : particles_) {
        if (!mask.Contains(p->gameObject()->layer())) continue;
        p->Collect(collector_, particleOrder_);
        // Counted per camera: 100 particles seen by two cameras add 200.
        stats_.particles += p->particleCount();
    }
    collector_.Finish();
    ++stats_.cameras;
    stats_.drawItems += static_cast<int>(pass.opaque.size() + pass.transparent.size());
}

}  // namespace engine
