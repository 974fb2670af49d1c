#pragma once
// The frame clock. Scaled values follow the time scale; inside a physics step deltaTime is the
// physics step length, as the engine reports it.
#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;       // scaled seconds since start (fixed time inside a step)
    double frameTime = 0;  // scaled time at the start of the current frame
    double fixedTime = 0;  // scaled time of the last physics step
    double unscaledTime = 0;
    float deltaTime = 0;  // scaled, capped; fixedDeltaTime inside a physics step
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;  // scaled time not yet consumed by physics steps
};

// Static access to the current world's clock, in the engine's spelling.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float time();
    static float unscaledTime();
    static float timeScale();
    // Clamped to 0..100; 0.0001 is valid and nearly freezes the game.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static float maximumDeltaTime();
};

}  // namespace engine
