/*
 * Simulates particles on the CPU and turns them into quads that face the camera. Simulate ages and
 * moves the living particles first, then works out how many new ones the rate and the bursts owe
 * and spawns them through Emit and EmitOne. Collect later writes four vertices per particle for
 * each camera pass that includes the system. Play, Pause and Stop set the state that decides
 * whether Simulate does nothing, only moves what is alive, or also emits.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/default_materials.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_collector.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::OnEnable() {
    RenderSystem::Of(gameObject()->world()).Register(this);
    if (playOnAwake) Play();
}

void ParticleSystem::Start() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::OnDisable() {
    RenderSystem::Of(gameObject()->world()).Unregister(this);
    // Leaves the state Stopped, so a Play after the next enable goes through Restart and begins a
    // fresh cycle.
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

float ParticleSystem::Random01() {
    // Xorshift can never leave zero, so zero marks a generator not yet seeded, and a seed that
    // comes out as zero becomes 1. Restart leaves rng_ alone: a replay continues the sequence, and
    // a randomSeed changed after the first draw has no effect.
    if (rng_ == 0) {
        rng_ = randomSeed != 0 ? randomSeed : 0x9e3779b9u ^ (id().index * 2654435761u);
        if (rng_ == 0) rng_ = 1;
    }
    // xorshift32: cheap, and each system has its own sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1 and is never rounded up to
    // it.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Restart() {
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    nextBurst_ = 0;
    // Simulate stops at the first burst that is not yet due, so the list must be in time order;
    // bursts added while playing are not sorted until the next restart.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    // A paused system skips this and resumes with its time, delay and carry intact.
    if (state_ == State::Stopped) Restart();
    state_ = State::Playing;
    if (particles_.capacity() < static_cast<std::size_t>(std::max(0, maxParticles)))
        particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    state_ = State::Stopped;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && delayLeft_ <= 0 && (loop || time_ < duration);
}

void ParticleSystem::Emit(int count) {
    // The limit is checked before each particle; those beyond it are dropped, not owed for later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    Vector3 dir;
    Vector3 pos;
    if (shape == ParticleShape::Sphere) {
        // Uniform direction, then a point inside the sphere along it.
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * 2.0f * Mathf::PI;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = Vector3(r * std::cos(a), r * std::sin(a), z);
        // The cube root evens out the density: half the radius encloses an eighth of the volume,
        // and cbrt(0.125) = 0.5.
        pos = dir * (shapeRadius * std::cbrt(Random01()));
    } else {
        const float a = Random01() * 2.0f * Mathf::PI;
        // The square root does the same for a disc: a quarter of the draws land within half the
        // radius, as sqrt(0.25) = 0.5.
        const float d = std::sqrt(Random01());
        const Vector3 offset(std::cos(a) * d, std::sin(a) * d, 0);
        pos = offset * shapeRadius;
        // Directions spread with the distance from the disc's centre, as a cone does.
        const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        // At the disc's rim the direction leans by the full shapeAngle, at its centre not at all.
        // The clamp to 89 degrees keeps the tangent from blowing up.
        dir = Vector3(offset.x * spread, offset.y * spread, 1.0f).normalized();
    }
    const float speed = startSpeed * (1.0f - startSpeedVariation * Random01());
    // The floor keeps the lifetime above zero, because Collect divides the age by it.
    p.lifetime = std::max(1e-3f, startLifetime * (1.0f - startLifetimeVariation * Random01()));
    p.size = startSize * (1.0f - startSizeVariation * Random01());
    p.color = startColor;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = transform();
        // World particles take the object's pose once, at birth, and are then independent of it;
        // local ones are transformed anew in Collect and so follow the object.
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    // Age and move the living first, so a particle born this frame starts at age zero.
    Vector3 gravity = Vector3(0, -kGravity * gravityModifier, 0);
    // Gravity points down in the world, so for local particles it is turned into the object's own
    // axes.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
        gravity = transform()->InverseTransformDirection(gravity);
    // With drag 2 and a 0.02 s step the factor is 0.96. The clamp makes a long step stop a
    // particle rather than reverse it.
    const float damping = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // The tolerance absorbs float drift in the summed frame times, so a 2 s particle at
        // 0.02 s frames lives exactly 100 frames.
        if (p.age + 1e-5f >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is still aged and moved
            // in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }
    if (state_ != State::Playing) return;

    // The start delay runs once, before the first cycle.
    float run = dt;
    // A step longer than the remaining delay passes its rest on: with 0.01 s left and a step of
    // 0.02 s, emission runs for 0.01 s.
    if (delayLeft_ > 0) {
        const float d = std::min(run, delayLeft_);
        delayLeft_ -= d;
        run -= d;
        if (run <= 0) return;
    }
    const float cycle = std::max(duration, 1e-3f);
    // Without looping both ends stop at the cycle's end: with duration 5, a step from 4.99 to 5.01
    // emits for 0.01 s, and later steps have from equal to to and emit nothing.
    const float from = loop ? time_ : std::min(time_, cycle);
    time_ += run;
    const float to = loop ? time_ : std::min(time_, cycle);
    const float density = QualitySettings::current().particleDensity;
    if (to > from) {
        emitCarry_ += static_cast<double>(emissionRate) * density * (to - from);
        // The small tolerance keeps exact rates (10/s at 0.02 s) from losing a particle to
        // rounding.
        const int n = static_cast<int>(std::floor(emitCarry_ + 1e-6));
        // The tolerance can round n up to just above the carry, which would otherwise leave a tiny
        // negative debt.
        emitCarry_ = std::max(0.0, emitCarry_ - n);
        Emit(n);
    }
    // Bursts of this cycle whose time has come; when looping, on into the next cycles.
    float local = to;
    // When looping with a cycle of 5, a step that reaches 5.01 fires the bursts left in the old
    // cycle, wraps to 0.01 and fires those due by then. A step longer than a cycle goes round
    // several times.
    while (true) {
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= local) {
            const int count = bursts[nextBurst_].count;
            // A burst keeps at least one particle at low density: a count of 1 at 0.35 rounds to 0
            // and is raised to 1.
            if (count > 0) Emit(std::max(1, static_cast<int>(std::lround(count * density))));
            ++nextBurst_;
        }
        if (!loop || local < cycle) break;
        local -= cycle;
        nextBurst_ = 0;
    }
    if (loop) time_ = local;
    if (!loop && time_ >= cycle && particles_.empty()) state_ = State::Stopped;
}

// Runs once per camera pass, since both the sorting and the quads' axes depend on the camera;
// order is scratch space overwritten here.
void ParticleSystem::Collect(RenderCollector& out, std::vector<std::uint32_t>& order) {
    if (particles_.empty()) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4 m = local ? transform()->localToWorldMatrix() : Matrix4x4::identity();
    const Vector3 centre = transform()->position();
    const Material* mat = material ? material.get() : DefaultMaterials::Particle().get();
    const Texture2D* tex = mat->mainTexture ? mat->mainTexture.get() : Texture2D::White().get();
    // Blended particles are drawn far to near; additive ones in any order.
    order.resize(particles_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (mat->blendMode == BlendMode::Transparent) {
        auto depthOf = [&](std::uint32_t i) {
            const Vector3 p =
                local ? m.MultiplyPoint3x4(particles_[i].position) : particles_[i].position;
            return out.Depth(p);
        };
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return depthOf(a) > depthOf(b); });
    }
    DynamicVertex* v = out.AddQuads(static_cast<int>(order.size()), mat, tex, Color::white(),
                                    centre, sortingOrder);
    const Vector3 right = out.cameraRight(), up = out.cameraUp();
    for (std::uint32_t i : order) {
        const Particle& p = particles_[i];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c =
            colorOverLifetime ? p.color * Color::Lerp(Color::white(), endColor, t) : p.color;
        // Half the size, because the corners are measured from the centre.
        const float size = p.size * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, t) * 0.5f;
        const Vector3 at = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const Vector3 r = right * size, u = up * size;
        const Color32 c32 = Color32::From(c);
        v[0] = {at - r - u, {0, 0}, c32};
        v[1] = {at + r - u, {1, 0}, c32};
        v[2] = {at + r + u, {1, 1}, c32};
        v[3] = {at - r + u, {0, 1}, c32};
        v += 4;
    }
}

}  // namespace engine
