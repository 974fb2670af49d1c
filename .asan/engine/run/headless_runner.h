#pragma once
// The frame loop without a window: a fixed frame time, so a run is the same every time for a
// given seed and input. Every scene test and the level checker run through it.
#include <cstdint>
#include <vector>

namespace engine {

class World;

struct HeadlessOptions {
    std::int64_t frames = 600;  // negative: until the game asks to quit
    float frameTime = 1.0f / 60.0f;
    // When set, one frame per entry, each of its own length (a replay), instead of the above.
    const std::vector<float>* frameTimes = nullptr;
};

struct RunSummary {
    std::int64_t frames = 0;
    std::uint64_t fixedSteps = 0;
    double gameTime = 0;
    bool quitRequested = false;
};

RunSummary RunHeadless(World& world, const HeadlessOptions& options);

}  // namespace engine
