/*
 * Runs the windowed loop in full, mostly on SDL's offscreen driver, and checks what it leaves
 * behind: the exit code, log lines, frame count, a screenshot file and the events that reached the
 * world. The driver is chosen through an environment variable, which must be set before
 * RunWindowed starts video. Where no window can be made the runner returns a code of its own, and
 * the tests that need a window skip themselves on it. The case without a display expects that very
 * code and runs in a child process.
 */
#include "engine/window/windowed_runner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/demo_scene.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/window/input_system.h"

namespace engine {
namespace {

// Sets SDL's video driver for one test and puts the previous value back.
class VideoDriver {
  public:
    // Both assignments after the if belong to it, joined by a comma. The old value is copied into
    // a string because setenv may invalidate the pointer that getenv returned.
    explicit VideoDriver(const char* name) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) previous_ = old, had_ = true;
        setenv("SDL_VIDEODRIVER", name, 1);
    }
    ~VideoDriver() {
        if (had_)
            setenv("SDL_VIDEODRIVER", previous_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

  private:
    std::string previous_;
    // Tells a variable that was not set from one set to an empty string, so the destructor knows
    // whether to restore or remove it.
    bool had_ = false;
};

// Mean red, green and blue of a block of rows, each from 0 to 255.
struct Average {
    double r = 0, g = 0, b = 0;
};
// Takes rows y0 up to but not including y1. The range must hold at least one pixel, or the
// division by n gives NaN.
Average Rows(const Image& img, int y0, int y1) {
    Average a;
    double n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            a.r += p[0], a.g += p[1], a.b += p[2], n += 1;
        }
    a.r /= n, a.g /= n, a.b /= n;
    return a;
}

// The whole path the app takes for --screenshot: the demo at 1280x720, read back and written
// as PNG, then read again from the file.
TEST(WindowedRunnerTest, ScreenshotOfTheDemoShowsSkyAboveFloor) {
    VideoDriver driver("offscreen");
    World world;
    BuildRenderDemo();
    WindowOptions options;
    options.screenshotPath = testing::TempDir() + "demo.png";
    // No frame limit is set: taking the picture ends the run, which is why the frame count below
    // is also 3.
    options.screenshotFrame = 3;
    // Removes a leftover from an earlier run, so the file read below must come from this one.
    std::remove(options.screenshotPath.c_str());
    LogCapture log;
    const int result = RunWindowed(world, options);
    if (result == kNoWindowExitCode)
        GTEST_SKIP() << "no GL context can be made here: " << log.lines().front();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(world.clock().frameCount, 3u);

    Image img;
    std::string error;
    ASSERT_TRUE(ReadImage(options.screenshotPath, img, &error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Not one flat colour.
    const std::uint8_t* first = img.pixel(0, 0);
    // Counts samples that differ from the corner pixel. Steps of 7 give 183 * 103 = 18849 samples,
    // so the 1000 asked for below is about one in nineteen.
    int different = 0;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const std::uint8_t* p = img.pixel(x, y);
            different += p[0] != first[0] || p[1] != first[1] || p[2] != first[2];
        }
    EXPECT_GT(different, 1000);
    // The sky (top rows, bluish) and the floor (bottom rows, sandy) differ clearly.
    const Average sky = Rows(img, img.height * 9 / 10, img.height);
    // Row 0 is the bottom of the picture: the floor is rows 0 to 71 and the sky rows 648 to 719.
    const Average floor = Rows(img, 0, img.height / 10);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(floor.r, floor.b);
    EXPECT_GT(std::abs(sky.b - floor.b) + std::abs(sky.r - floor.r), 60);
    std::remove(options.screenshotPath.c_str());
}

// Once video has started, SDL keeps its driver for the process (see Window), so the missing
// display is tried in a fresh process.
int RunWithoutDisplay() {
    // Not restored afterwards, since the process exits right after this function.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    World world;
    LogCapture log;
    WindowOptions options;
    options.maxFrames = 1;
    const int result = RunWindowed(world, options);
    const bool oneClearLine = log.lines().size() == 1 && log.Contains("--headless") &&
                              log.Contains("SDL_VIDEODRIVER=offscreen");
    // A wrong log or a wrong result gives 100 + result, so the parent test sees an exit code other
    // than the expected one.
    return result == kNoWindowExitCode && oneClearLine ? kNoWindowExitCode : 100 + result;
}

TEST(WindowedRunnerDeathTest, NoDisplayGivesOneClearLineAndItsOwnExitCode) {
    // This style starts the test program afresh for the child instead of only forking, so no video
    // state is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's error output, so the message must be printed
    // there as well as captured.
    EXPECT_EXIT(std::exit(RunWithoutDisplay()), testing::ExitedWithCode(kNoWindowExitCode),
                "Cannot open a window .*--headless.*SDL_VIDEODRIVER=offscreen");
}

// Pushes platform events from inside the frame, as the desktop would deliver them.
class EventPusher : public Behaviour {
  public:
    // A script by frame number: 1 takes the focus away, 2 gives it back and presses space, 3 does
    // nothing, and 4 asks to quit. Frame 3 leaves room for the key to arrive before the loop ends.
    void Update() override {
        ++frame;
        // The runner makes the window itself, so the test finds it through the current GL context;
        // without one the id stays 0.
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        const Uint32 id = w ? SDL_GetWindowID(w) : 0;
        SDL_Event e{};
        if (frame == 1) {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        } else if (frame == 2) {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.windowID = id;
            key.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&key);
        } else if (frame == 4) {
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    int frame = 0;
    std::vector<std::string> events;
};

// Keeps presses only, as the pusher sends the space key down and never up.
class Controls final : public ControlListener {
  public:
    void OnControlDown(const std::string& c) override { downs.push_back(c); }
    void OnControlUp(const std::string&) override {}
    std::vector<std::string> downs;
};

TEST(WindowedRunnerTest, FocusKeysAndTheCloseButtonReachTheWorld) {
    VideoDriver driver("offscreen");
    World world;
    InputSystem input;  // the runner uses the world's own input system when it has one
    world.AddSubsystem(&input);
    Controls controls;
    input.AddControlListener(&controls);
    auto* pusher = GameObject::Create("pusher")->AddComponent<EventPusher>();
    WindowOptions options;
    // Only a backstop: without it, a quit event that got lost would keep the loop running for
    // ever.
    options.maxFrames = 100;
    options.vsync = false;
    LogCapture log;
    const int result = RunWindowed(world, options);
    if (result == kNoWindowExitCode) GTEST_SKIP() << log.lines().front();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pusher->frame, 4);  // the quit ended the loop before frame 5
    EXPECT_EQ(pusher->events, (std::vector<std::string>{"blur", "focus"}));
    EXPECT_EQ(controls.downs, (std::vector<std::string>{"jump"}));
    // The world is handed back headless.
    EXPECT_STREQ(RenderSystem::Of(world).renderer().name(), "null");
    // The runner must leave a system it did not create registered.
    EXPECT_EQ(world.GetSubsystem<InputSystem>(), &input);
    // The input system is declared after the world and so destroyed first; removing it here keeps
    // the world from holding a dead address.
    world.RemoveSubsystem(&input);
}

TEST(WindowedRunnerTest, StopsAfterMaxFramesOrWhenAskedToQuit) {
    VideoDriver driver("offscreen");
    World world;
    WindowOptions options;
    options.maxFrames = 5;
    options.vsync = false;
    LogCapture log;
    const int result = RunWindowed(world, options);
    if (result == kNoWindowExitCode) GTEST_SKIP() << log.lines().front();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(world.clock().frameCount, 5u);
    EXPECT_EQ(world.GetSubsystem<InputSystem>(), nullptr);  // its own one is gone again

    // Asks to quit in its first Update, long before the limit of 50 frames.
    struct Quitter : Behaviour {
        void Update() override { RequestWindowedQuit(); }
    };
    GameObject::Create("quitter")->AddComponent<Quitter>();
    options.maxFrames = 50;
    EXPECT_EQ(RunWindowed(world, options), 0);
    // The world's frame count goes on across runs: 5 from the first and 1 from the second.
    EXPECT_EQ(world.clock().frameCount, 6u);
}

// The folder in the path does not exist, so writing fails after the frame was drawn. That must
// give exit code 1, apart from the code for having no window.
TEST(WindowedRunnerTest, AnUnwritableScreenshotPathFails) {
    VideoDriver driver("offscreen");
    World world;
    WindowOptions options;
    options.screenshotPath = testing::TempDir() + "no/such/folder/shot.png";
    options.screenshotFrame = 1;
    LogCapture log;
    const int result = RunWindowed(world, options);
    if (result == kNoWindowExitCode) GTEST_SKIP() << log.lines().front();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(log.Contains("Cannot write the screenshot"));
}

}  // namespace
}  // namespace engine
