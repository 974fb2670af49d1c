#pragma once
// A CPU-simulated particle effect drawn as camera-facing quads. It simulates in the world's
// animation step with scaled time, whichever backend draws (so counts are the same headless).
//
// States: Play() starts (or resumes) emitting; Pause() freezes everything; Stop() ends the
// emission and lets live particles finish their lives (or clears them with
// StopEmittingAndClear). A non-looping system stops emitting after `duration` and stops
// playing once its last particle dies. Emit(n) adds n particles at once in any state (up to
// maxParticles). Deactivating the object stops and clears the system; activating it again
// plays it when playOnAwake is set.
//
// Emission: `emissionRate` particles per second plus `bursts`, both scaled by the quality
// level's particle density. Shape: a cone around the object's forward (+Z) from a disc of
// `shapeRadius`, or a sphere shooting outwards. Each start value can vary by a fraction
// (0 = exact): the particle takes value * (1 - variation * r) with r uniform in [0, 1).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

class RenderCollector;

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of `duration`
    int count = 0;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
  public:
    // Main module.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float startLifetimeVariation = 0;
    float startSpeedVariation = 0;
    float startSizeVariation = 0;
    float gravityModifier = 0;  // times the world's gravity (9.81 down)
    float drag = 0;             // fraction of the velocity lost per second
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Emission.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    float shapeRadius = 0.1f;
    // Over the lifetime: colour from startColor (times) towards endColor, size towards
    // startSize * endSizeMultiplier.
    bool colorOverLifetime = false;
    Color endColor = Color(1, 1, 1, 0);
    float endSizeMultiplier = 1.0f;
    // Drawing: null uses the default additive soft dot.
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
    // Seed of the system's own random numbers (effects never disturb the game's sequence);
    // 0 derives one from the object.
    std::uint32_t randomSeed = 0;

    void Play();
    void Pause();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    void Emit(int count);
    // Advances by `dt` seconds (the render system calls this every frame while enabled).
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle, not counting the start delay.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Makes room for maxParticles with the level's first frame, not at the first Play.
    void Start() override;

  private:
    friend class RenderSystem;
    enum class State { Stopped, Playing, Paused };
    void Restart();
    void EmitOne();
    float Random01();
    void Collect(RenderCollector& out, std::vector<std::uint32_t>& scratch);

    State state_ = State::Stopped;
    float time_ = 0;             // seconds into the cycle (after the start delay)
    float delayLeft_ = 0;        // of the start delay
    double emitCarry_ = 0;       // fractional particles owed by the rate
    std::size_t nextBurst_ = 0;  // first burst of this cycle not yet fired
    std::uint32_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
