/*
 * Steps the world frame by frame until the count is reached or the game asks to quit, then reports
 * the clock's totals.
 */
#include "engine/run/headless_runner.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace engine {

RunSummary RunHeadless(World& world, const HeadlessOptions& options) {
    RunSummary summary;
    const std::vector<float>* times = options.frameTimes;
    const std::int64_t frames = times ? static_cast<std::int64_t>(times->size()) : options.frames;
    // A list of frame times overrides the frame count, even a negative one. The frame that
    // requests the quit is still counted.
    while (frames < 0 || summary.frames < frames) {
        world.Frame(times ? (*times)[static_cast<std::size_t>(summary.frames)] : options.frameTime);
        ++summary.frames;
        if (Application::quitRequested()) {
            summary.quitRequested = true;
            break;
        }
    }
    summary.fixedSteps = world.clock().fixedStepCount;
    summary.gameTime = world.clock().time;
    return summary;
}

}  // namespace engine
