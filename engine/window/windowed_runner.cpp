/*
 * Opens a window, runs the world frame by frame until something asks it to stop, and then undoes
 * its setup. Each pass pumps window events, checks for a stop, chooses the frame time, steps the
 * world, saves any picture that is due and swaps the buffers. The listener passes window changes
 * on to the world and the render system. The renderer and the full-screen handler are lent out as
 * plain pointers, so they are taken back before their owners are destroyed.
 */
#include "engine/window/windowed_runner.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/paths.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/window/input_system.h"
#include "engine/window/window.h"

namespace engine {
namespace {
// Read once per pass of the loop. It is cleared when a run starts and ends, so a request made
// outside a run has no effect on the next.
bool g_quitRequested = false;

// In a replay, changes of focus, minimising and size are ignored, so that they cannot alter a run
// driven by recorded frame times. Closing the window still works.
class Listener final : public WindowListener {
  public:
    Listener(World& world, RenderSystem& render, bool replaying)
        : world_(world), render_(render), replaying_(replaying) {}
    void OnQuitRequested() override {
        // When OfferCloseRequest returns true the request has been taken up elsewhere, and the
        // loop goes on.
        if (!Application::OfferCloseRequest()) quit = true;
    }
    void OnFocusChanged(bool focused) override {
        if (!replaying_) world_.SetApplicationFocused(focused);
    }
    void OnMinimised(bool minimised) override {
        if (!replaying_) world_.SetApplicationPaused(minimised);
    }
    void OnResized(int w, int h) override {
        if (!replaying_) render_.SetScreenSize(w, h);
    }
    bool quit = false;

  private:
    World& world_;
    RenderSystem& render_;
    bool replaying_;
};

// F12: the frame just drawn, as a PNG named by the local date and time in the pictures folder.
void SaveKeyScreenshot(Renderer& renderer) {
    const std::string dir = Paths::PicturesDir();
    std::error_code ec;
    // An error here is not reported by itself; if the folder is unusable, saving the picture fails
    // and that is logged.
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and a closing zero, which fits.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string path = dir + "/stuntbike-" + stamp + ".png";
    // Two presses within a second keep both pictures.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dir + "/stuntbike-" + stamp + "-" + std::to_string(n) + ".png";
    std::string why;
    if (SaveScreenshot(renderer, path, &why))
        Log("Screenshot saved to " + path);
    else
        Log("Cannot save the screenshot to " + path + ": " + why);
}
}  // namespace

std::string NoWindowMessage(const std::string& reason) {
    return "Cannot open a window (" + reason +
           "): run with --headless to play without a display, or set "
           "SDL_VIDEODRIVER=offscreen to render without one.";
}

void RequestWindowedQuit() {
    g_quitRequested = true;
}

// Returns 0 after a normal run, kNoWindowExitCode without a window, and 1 when the renderer cannot
// start or a requested picture was not written. `failure` may be null; the reason is logged either
// way.
int RunWindowed(World& world, const WindowOptions& options, std::string* failure) {
    g_quitRequested = false;
    const auto fail = [failure](const std::string& line) {
        Log(line);
        if (failure) *failure = line;
    };
    WindowConfig config;
    config.title = options.title;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    // Frames for a picture need not wait for the display.
    config.vsync = options.vsync && options.screenshotPath.empty();
    std::string error;
    std::unique_ptr<Window> window = Window::Create(config, error);
    if (!window) {
        fail(NoWindowMessage(error));
        return kNoWindowExitCode;
    }

    RenderSystem& render = RenderSystem::Of(world);
    std::unique_ptr<GlRenderer> gl;
    try {
        // Made after the window, whose context it needs, and destroyed before it at the end.
        gl = std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        fail(std::string("cannot start the renderer: ") + e.what());
        return 1;
    }
    render.SetRenderer(gl.get());
    render.SetScreenSize(window->drawableWidth(), window->drawableHeight());

    // The game's full-screen setting reaches this window; F11 is reported back after each pump.
    Screen::InitFullScreen(window->fullscreen());
    // Returns the state the window is really in, which may differ from the one asked for. The
    // handler holds a plain window pointer, hence its removal before the window is destroyed.
    Screen::SetFullScreenHandler([w = window.get()](bool on) {
        w->SetFullscreen(on);
        return w->fullscreen();
    });

    InputSystem* input = world.GetSubsystem<InputSystem>();
    std::unique_ptr<InputSystem> ownInput;
    // A world that already has an input system keeps it. Otherwise one is lent to it for this run
    // and removed again afterwards.
    if (!input) {
        ownInput = std::make_unique<InputSystem>();
        input = ownInput.get();
        world.AddSubsystem(input);
    }

    const std::vector<float>* replayTimes = options.frameTimes;
    Listener listener(world, render, replayTimes != nullptr);
    // Frames are counted from 1, so 0 or a negative setting means the first frame.
    const int shotFrame = std::max(1, options.screenshotFrame);
    int result = 0;
    int frames = 0;
    bool shotTaken = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        // A replay passes no input state, so live keys and pointers do not mix with it; window
        // events still reach the listener.
        window->PumpEvents(replayTimes ? nullptr : &input->state(), listener);
        Screen::NoteFullScreen(window->fullscreen());
        if (listener.quit || g_quitRequested || Application::quitRequested()) break;
        if (window->minimised()) {
            window->WaitForEvent(100);
            // Restarts the clock, or the first frame after five minimised seconds would be given a
            // step of five seconds.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no previous one: count it as a 60th of a second.
        float dt = frames == 0 ? 1.0f / 60.0f : static_cast<float>((now - last) / ticks);
        // A fixed time replaces the measured one, and a replay time below replaces both.
        if (options.fixedFrameTime > 0) dt = options.fixedFrameTime;
        if (replayTimes) {
            // The replay is used up: with 300 recorded times, 300 frames run and the loop ends
            // here on the next pass.
            if (static_cast<std::size_t>(frames) >= replayTimes->size()) break;
            dt = (*replayTimes)[static_cast<std::size_t>(frames)];
        }
        last = now;
        world.Frame(dt);
        ++frames;
        // Saved before the buffers are swapped, while the frame just drawn can still be read back.
        if (input->state().GetKeyDown(KeyCode::F12)) SaveKeyScreenshot(*gl);
        if (!options.screenshotPath.empty() && frames == shotFrame) {
            std::string why;
            shotTaken = true;
            if (SaveScreenshot(*gl, options.screenshotPath, &why)) {
                Log("Screenshot written to " + options.screenshotPath);
            } else {
                fail("cannot write the screenshot: " + why);
                result = 1;
            }
            break;
        }
        window->SwapBuffers();
        if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    }

    if (!options.screenshotPath.empty() && !shotTaken) {
        // Closed (or stopped) before the frame of the picture: say so rather than nothing.
        fail("no screenshot written to " + options.screenshotPath + ": the run ended after " +
             std::to_string(frames) + " frames, before frame " + std::to_string(shotFrame));
        result = 1;
    }
    // From here the order matters: the handler and renderer are detached first, then the renderer
    // is destroyed, and the window goes last.
    Screen::SetFullScreenHandler(nullptr);
    render.SetRenderer(nullptr);
    render.SetScreenSize(RenderSystem::kDefaultWidth, RenderSystem::kDefaultHeight);
    if (ownInput) world.RemoveSubsystem(ownInput.get());
    gl.reset();  // while the context is still alive
    window.reset();
    g_quitRequested = false;
    return result;
}

}  // namespace engine
