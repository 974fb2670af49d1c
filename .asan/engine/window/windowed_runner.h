#pragma once
// The windowed run loop: opens the window and the GL renderer, registers the render and input
// subsystems with the world, then runs  pump events -> world.Frame(real seconds) -> present
// until the window is closed, RequestWindowedQuit() is called, `maxFrames` frames have run, or
// the screenshot has been written after frame `screenshotFrame` (1-based; 0 or less means the
// first frame once a path is given).
//
// Focus changes reach World::SetApplicationFocused, minimise and restore
// World::SetApplicationPaused; while minimised no frames run.
//
// Returns 0 on a clean end, 1 when the renderer fails or the screenshot cannot be written, and
// kNoWindowExitCode when no window can be made. Every failure is logged as one line; for a
// missing display that line names --headless and SDL_VIDEODRIVER=offscreen, so the caller need
// print nothing more.
#include <string>
#include <vector>

namespace engine {

class World;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshotPath;
    int screenshotFrame = -1;
    int maxFrames = -1;
    std::string title = "Game";
    bool vsync = true;
    // Above 0: every frame advances the game by exactly this many seconds, whatever the clock
    // says (reproducible screenshots and scripted runs).
    float fixedFrameTime = 0;
    // A replay: one frame per entry, each of its own length, and the devices' input and focus
    // changes are not given to the game (the replay feeds its own).
    const std::vector<float>* frameTimes = nullptr;
};

constexpr int kNoWindowExitCode = 2;

int RunWindowed(World& world, const WindowOptions& options);

// Ends the running loop after the current frame (the game's quit button).
void RequestWindowedQuit();

// The one line logged when no window can be made.
std::string NoWindowMessage(const std::string& reason);

}  // namespace engine
