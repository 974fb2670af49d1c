/*
 * Times a scripted ride of the test track and prints the figures to a stream. RunBenchmark points
 * the engine at a temporary data folder and in-memory preferences, seeds the world, adds the
 * script player and times 3000 headless frames. With a display variable set, WindowedFrameSeconds
 * then reloads the track in the same world and times a windowed run. Memory is read last, so that
 * figure covers both runs.
 */
#include "app/benchmark.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/run/headless_runner.h"
#include "engine/run/input_script.h"
#include "engine/window/windowed_runner.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"

namespace stuntbike {
namespace {

constexpr int kFrames = 3000;  // 50 s of game time
constexpr float kFrameTime = 1.0f / 60.0f;
// 240 frames of 1/60 s are 4 s of game time.
constexpr int kWindowFrames = 240;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Looks at the environment only and opens nothing; a variable set to an empty text counts as
// absent. A window can therefore still fail to open after a true result, which the caller sees as
// a negative frame time.
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

// Seconds per frame of the test track drawn in a 1280x720 window without vsync; negative when
// no window opens.
double WindowedFrameSeconds(engine::World& world) {
    world.scenes().LoadSceneNow(game::kTestTrackScene);
    engine::WindowOptions w;
    w.title = "Stunt Bike benchmark";
    w.vsync = false;
    w.maxFrames = kWindowFrames;
    w.fixedFrameTime = kFrameTime;
    const Clock::time_point start = Clock::now();
    if (engine::RunWindowed(world, w) != 0) return -1;
    return SecondsSince(start) / kWindowFrames;
}

}  // namespace

int RunBenchmark(std::ostream& out) {
    // A throwaway data folder: timing the game must not load or save the player's progress.
    std::error_code ec;
    // The process id keeps two benchmarks running at once out of each other's folder.
    const std::filesystem::path data = std::filesystem::temp_directory_path(ec) /
                                       ("stuntbike-benchmark-" + std::to_string(::getpid()));
    if (ec || !engine::Paths::EnsureDir(data.string())) return 1;
    engine::Paths::SetDataDir(data.string());
    engine::Prefs::OpenInMemory();

    engine::InputScript script;
    try {
        script =
            engine::InputScript::Load(engine::Paths::assetsDir() + "/bench/benchmark_ride.txt");
    } catch (const engine::InputScriptError& e) {
        out << "stuntbike: cannot start the benchmark: " << e.what() << "\n";
        return 1;
    }
    {
        // The enclosing block ends the player and the runtime before the data folder is removed.
        engine::EngineRuntime runtime;
        engine::World& world = runtime.world();
        world.random().InitState(1);
        game::RegisterGameScenes(world.scenes());
        engine::InputScriptPlayer player(world, std::move(script));
        world.AddSubsystem(&player);
        world.scenes().LoadSceneNow(game::kTestTrackScene);

        engine::HeadlessOptions h;
        h.frames = kFrames;
        h.frameTime = kFrameTime;
        const Clock::time_point start = Clock::now();
        const engine::RunSummary s = engine::RunHeadless(world, h);
        const double wall = SecondsSince(start);
        // The windowed run reloads the track in this same world, so the player is taken out first
        // and the script drives the headless ride alone. It also must not stay registered beyond
        // the player's lifetime.
        world.RemoveSubsystem(&player);

        out << "stuntbike " << engine::Application::version() << " benchmark: the test track, "
            << kFrames << " frames of 1/60 s, a fixed ride\n";
        out << std::fixed << std::setprecision(0);
        out << "physics steps per second: " << s.fixedSteps / wall << " (" << s.fixedSteps
            << " steps in " << std::setprecision(2) << wall << " s)\n";
        // 3000 frames are 50 s of game time, so a ride that takes 2 s of wall time prints 25.0x.
        out << "real-time factor: " << std::setprecision(1) << s.gameTime / wall << "x\n";
        if (HasDisplay()) {
            const double frame = WindowedFrameSeconds(world);
            if (frame > 0)
                out << "windowed frame: " << std::setprecision(2) << frame * 1000 << " ms ("
                    << std::setprecision(0) << 1 / frame << " fps) at 1280x720, no vsync\n";
            else
                out << "windowed frame: no window could be opened\n";
        } else {
            out << "windowed frame: no display\n";
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 204800 prints as 200 MB. It is the peak of the whole
    // process, not the present use.
    out << "peak memory: " << usage.ru_maxrss / 1024 << " MB\n";
    std::filesystem::remove_all(data, ec);
    return 0;
}

}  // namespace stuntbike
