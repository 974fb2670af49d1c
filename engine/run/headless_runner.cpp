/*
 * Steps a world by a constant frame time until the frame limit or a quit request, then reports the
 * clock's totals.
 */
#include "engine/run/headless_runner.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace engine {

RunSummary RunHeadless(World& world, const HeadlessOptions& options) {
    RunSummary summary;
    // A negative limit runs until quit; zero runs no frame.
    while (options.frames < 0 || summary.frames < options.frames) {
        world.Frame(options.frameTime);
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
