// The game's executable: parses the command line, prepares the data folder and log, registers
// the scenes and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/benchmark.h"
#include "app/icons.h"
#include "app/replay_session.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/crash_report.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/run/headless_runner.h"
#include "engine/run/input_script.h"
#include "engine/run/library_versions.h"
#include "engine/run/replay.h"
#include "engine/window/windowed_runner.h"
#include "game/level/autopilot.h"
#include "game/level/level_map.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/progress_store.h"
#include "game/progress/progress_store_manager.h"
#include "game/scenes/game_level_templates.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/level_checker.h"
#include "game/scenes/level_picture.h"
#include "game/scenes/run_report.h"
#include "game/sounds/sound_cache.h"

namespace {

// The parsed command line. The defaults are what a run uses when an option is not given, and an
// empty string or -1 stands for "not given". Where a default is also a valid value, as with seed
// and frameTime, main asks the parser with app.count instead.
struct Options {
    bool headless = false;
    // Left at -1, this becomes 600 frames in a headless run and is passed on unchanged as
    // maxFrames in a window.
    std::int64_t frames = -1;
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::string scene;
    std::string dataDir;
    std::string logFile;
    std::string printPref;
    std::string inputFile;
    std::string reportFile;
    std::string recordAudio;
    bool windowed = false;
    bool fullscreen = false;
    std::string size;
    std::string screenshot;
    int atFrame = -1;
    bool resetProgress = false;
    bool benchmark = false;
    std::string renderIcons;
    std::vector<std::string> checkLevels;   // empty, or the folder
    std::vector<std::string> levelPicture;  // FILE.tmj OUT.png
    bool autopilot = false;
    int autopilotBackFlips = 0;
    int autopilotFrontFlips = 0;
    std::string recordFile;
    std::string replayFile;
};

// Exit codes: 0 done, 1 runtime failure, 2 bad command line.
constexpr int kBadUsage = 2;

// Prints a stored preference whatever its type; false when the key is absent.
bool PrintPref(const std::string& key) {
    const std::optional<std::string> text = engine::Prefs::GetText(key);
    if (!text) return false;
    std::cout << *text << "\n";
    return true;
}

// Resets all progress, as the in-game reset does, and saves it at once.
int ResetProgress() {
    // Needs the preference store open, which main does before calling this. The success line is
    // printed only after the save has worked; a failed save gives exit code 1.
    game::ProgressStoreManager store;  // loads (or creates) the stored record
    store.OnApplicationPause(false);
    game::NewRemoveAllPreffs reset;
    reset.RemoveAllPrefferncesData();
    if (!game::SaveProgress()) return 1;
    std::cout << "Progress reset\n";
    return 0;
}

// Whether `flag` was given an explicitly empty value ("--flag ''" or "--flag="): the parser
// cannot tell that from a flag given without its optional value.
bool EmptyValueGiven(int argc, char** argv, const std::string& flag) {
    // Scans the raw arguments, starting after the program name. For "--check-levels", the forms
    // "--check-levels=" and "--check-levels ''" give true, while the bare flag at the end of the
    // line or followed by a folder gives false.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == flag + "=") return true;
        // The bound on i + 1 comes first, so the flag as last argument does not lead to a read of
        // the null pointer that ends argv.
        if (arg == flag && i + 1 < argc && argv[i + 1][0] == '\0') return true;
    }
    return false;
}

// Draws a level file to a PNG: 0 done, 1 refused or not written, 2 empty names.
int DrawLevel(const std::string& level, const std::string& png) {
    // The parser makes sure there are two names but not that they have any text, so empty ones are
    // caught here.
    if (level.empty() || png.empty()) {
        std::cerr << "stuntbike: --level-picture needs FILE.tmj OUT.png\n";
        return kBadUsage;
    }
    // A level that cannot be read arrives as an exception, and a picture that cannot be written as
    // a false result with its reason in error. Both end as one line on stderr and exit code 1.
    try {
        game::RegisterGameLevelTemplates();
        const game::LevelMap map = game::ReadLevelFile(level);
        std::string error;
        if (!game::WriteLevelPicture(map, png, error)) {
            std::cerr << "stuntbike: " << error << "\n";
            return 1;
        }
    } catch (const game::LevelFileError& e) {
        std::cerr << "stuntbike: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// True for a text made of digits alone: "12" passes, while "", "-1" and "1a" do not. main uses it
// to tell a scene's build index from its name, and to keep std::stoi away from text it would throw
// on.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Runs in a fixed order: parse and check the options, set the folders, log and crash reports, then
// serve the commands that print or write something and exit. What is left is a real run: load a
// replay or script, build the world, register the subsystems, load the scene, run the frames, and
// close the recording, report and audio files.
int main(int argc, char** argv) {
    Options o;
    CLI::App app{"A physics-driven motorcycle stunt and racing game."};
    app.add_flag_callback(
        "--version",
        [] {
            std::cout << "stuntbike " << engine::Application::version() << "\n"
                      << "running on " << engine::LibraryVersions() << "\n";
            // Unwinds out of app.parse to the CLI::Success handler below, which returns 0 before
            // any game state is set up.
            throw CLI::Success();
        },
        "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_option("--frames", o.frames, "Stop after N frames (headless default 600)");
    app.add_option("--frame-time", o.frameTime,
                   "Seconds per frame (headless; in a window only when given)")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--scene", o.scene, "Scene to start with, by build index or name");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for saves and caches (default: $XDG_DATA_HOME/stuntbike)");
    app.add_option("--log", o.logFile, "Also write the event log to FILE");
    app.add_flag("--windowed", o.windowed, "Open a window (the default)");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
    app.add_option("--size", o.size, "Window size WxH (default 1280x720)");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of frame --at-frame and exit");
    app.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default 1)");
    app.add_option("--input", o.inputFile, "Play a script of timed widget actions (headless)");
    app.add_option("--report", o.reportFile, "Write a JSON report of the run to FILE at the end");
    app.add_option("--record-audio", o.recordAudio,
                   "Record what the run sounds like to a WAV file (headless)");
    app.add_option("--print-pref", o.printPref,
                   "Print a stored preference and exit (exit code 1 when it is absent)");
    app.add_flag("--reset-progress", o.resetProgress, "Reset all progress and exit");
    app.add_option("--render-icons", o.renderIcons,
                   "Draw the desktop icons into DIR/hicolor/<n>x<n>/apps and exit");
    app.add_flag("--autopilot", o.autopilot,
                 "Ride with the autopilot: it presses the display's buttons as a player would");
    app.add_option("--autopilot-back-flips", o.autopilotBackFlips,
                   "Back flips the autopilot throws when a flight allows (default 0)")
        ->check(CLI::Range(0, 100));
    app.add_option("--autopilot-front-flips", o.autopilotFrontFlips,
                   "Front flips the autopilot throws when a flight allows (default 0)")
        ->check(CLI::Range(0, 100));
    app.add_option("--record", o.recordFile,
                   "Write a replay of the run to FILE (its inputs and frame times, to re-simulate "
                   "it exactly)");
    app.add_option("--replay", o.replayFile,
                   "Re-simulate a recorded run (headless or in a window); progress is not changed");
    app.add_flag("--benchmark", o.benchmark,
                 "Time a fixed headless ride (and a windowed frame where a display exists), "
                 "print the figures and exit");
    // The value is optional, so an empty vector cannot show whether the flag was given; main asks
    // app.count for that.
    app.add_option("--check-levels", o.checkLevels,
                   "Check and load every level file under DIR (default: the game's levels), "
                   "print one line per level and exit; exit 1 names the files refused")
        ->expected(0, 1);
    app.add_option("--level-picture", o.levelPicture,
                   "Draw the level FILE.tmj side-on into OUT.png and exit")
        ->expected(2);
    // The order of the handlers matters: CallForHelp derives from Success, and Success from
    // ParseError. With ParseError first, --help and --version would end as a bad command line.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::Success&) {
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "stuntbike: " << e.what() << "\nTry 'stuntbike --help'.\n";
        return kBadUsage;
    }

    // -1 is the default, so it is refused only when the user typed it. An explicit 0 is accepted.
    if (o.frames < -1 || (o.frames < 0 && app.count("--frames"))) {
        std::cerr << "stuntbike: --frames needs a number of frames, 0 or more\n";
        return kBadUsage;
    }
    int width = 1280, height = 720;
    if (!o.size.empty()) {
        char x = 0, tail = 0;
        // Exactly three conversions must succeed: width, separator and height. "1920x1080" gives
        // 3; "1920x1080p" gives 4 because tail catches the extra letter; "1920" gives 1. The
        // separator must be a small x, and the size must lie from 320x240 to 7680x4320.
        if (std::sscanf(o.size.c_str(), "%d%c%d%c", &width, &x, &height, &tail) != 3 || x != 'x' ||
            width < 320 || height < 240 || width > 7680 || height > 4320) {
            std::cerr << "stuntbike: --size needs WIDTHxHEIGHT, for example 1920x1080\n";
            return kBadUsage;
        }
    }
    // The numeric options are tested with app.count because their values cannot tell: "--seed 1"
    // equals the default and must still be refused.
    if (!o.replayFile.empty() &&
        (!o.inputFile.empty() || !o.recordFile.empty() || app.count("--frames") ||
         app.count("--frame-time") || app.count("--seed") || !o.scene.empty())) {
        std::cerr << "stuntbike: --replay brings its own inputs, frames, seed and scene\n";
        return kBadUsage;
    }
    if (o.headless && (o.windowed || o.fullscreen || !o.screenshot.empty())) {
        std::cerr << "stuntbike: --headless cannot be combined with window options\n";
        return kBadUsage;
    }
    // The data folder first: the log file may live inside it.
    if (!o.dataDir.empty()) {
        if (!engine::Paths::EnsureDir(o.dataDir)) return 1;
        engine::Paths::SetDataDir(o.dataDir);
    }
    if (!o.logFile.empty() && !engine::log::OpenFile(o.logFile)) return 1;

    // An installed game reads its own share folder; a build tree reads the source's assets.
    const std::string installed = engine::Paths::InstalledAssetsDir();
    // Set before the early exits below, since the benchmark and the level check read assetsDir().
    engine::Paths::SetAssetsDir(installed.empty() ? STUNTBIKE_ASSETS_DIR : installed);
    // Comes after --data-dir has been applied, because it is handed the data folder as it stands
    // at this moment.
    engine::CrashReport::Install(engine::Paths::dataDir(), engine::Application::version());
    // The benchmark and the icons leave before Prefs::Open below. They open an in-memory store of
    // their own, so the player's stored preferences are not opened for them.
    if (o.benchmark) return stuntbike::RunBenchmark(std::cout);
    if (!o.renderIcons.empty()) return stuntbike::RenderIcons(o.renderIcons);
    if (app.count("--check-levels")) {
        // A bare --check-levels may leave one empty string here, just as an explicitly empty value
        // does. Only the raw arguments separate the two: the first means the game's own levels,
        // the second is a usage error.
        if (!o.checkLevels.empty() && o.checkLevels[0].empty() &&
            EmptyValueGiven(argc, argv, "--check-levels")) {
            std::cerr << "stuntbike: --check-levels needs a folder (or none for the game's)\n";
            return kBadUsage;
        }
        const std::string dir = o.checkLevels.empty() || o.checkLevels[0].empty()
                                    ? engine::Paths::assetsDir() + "/levels"
                                    : o.checkLevels[0];
        return game::CheckLevels(dir, std::cout, std::cerr);
    }
    if (!o.levelPicture.empty()) return DrawLevel(o.levelPicture[0], o.levelPicture[1]);
    // Must come before the preference printing, the reset and the replay header, which all work on
    // the open store.
    engine::Prefs::Open(engine::Paths::dataDir());
    // The synthesised sounds are made once and kept for the next start.
    game::SoundCache::SetDir(engine::Paths::dataDir() + "/sounds");
    if (!o.printPref.empty()) return PrintPref(o.printPref) ? 0 : 1;
    if (o.resetProgress) return ResetProgress();

    // Loaded after the store is open, because ApplyReplayHeader sets that store up as the recorded
    // run found it, and before the world exists, because it supplies the seed and the scene. The
    // index goes back into o.scene as text, so it passes the same scene check as a typed one.
    std::optional<engine::Replay> replay;
    if (!o.replayFile.empty()) {
        try {
            replay = engine::Replay::Load(o.replayFile);
            const stuntbike::ReplaySetup setup =
                stuntbike::ApplyReplayHeader(*replay, o.replayFile);
            o.seed = setup.seed;
            o.scene = std::to_string(setup.sceneIndex);
        } catch (const engine::ReplayError& e) {
            std::cerr << "stuntbike: cannot replay: " << e.what() << "\n";
            return kBadUsage;
        }
    }

    // Read before the world is built, so a bad script ends with a usage error and no run is begun.
    std::optional<engine::InputScript> script;
    if (!o.inputFile.empty()) {
        try {
            script = engine::InputScript::Load(o.inputFile);
        } catch (const engine::InputScriptError& e) {
            std::cerr << "stuntbike: " << e.what() << "\n";
            return kBadUsage;
        }
    }

    // Events wait in the data folder for an uploader; nothing leaves the machine from here.
    engine::JsonLinesAnalytics analytics(engine::Paths::dataDir() + "/analytics.jsonl");
    // The service is set by address. analytics is declared before the runtime and so is destroyed
    // after it.
    engine::Analytics::SetService(&analytics);

    // The player, autopilot, replayer and recorder below are built on or opened with this world.
    // The runtime is declared ahead of them, so they are destroyed first.
    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    // Seeded before the first scene loads, so random draws made while loading follow the seed too.
    world.random().InitState(o.seed);
    game::RegisterGameScenes(world.scenes());

    int first = game::kFirstScene;
    if (!o.scene.empty()) {
        // A text of digits alone is looked up as a build index and anything else as a name; a
        // scene called "3" could not be reached by its name.
        bool known = IsNumber(o.scene) ? world.scenes().HasScene(std::stoi(o.scene))
                                       : world.scenes().HasScene(o.scene);
        if (!known) {
            std::cerr << "stuntbike: no scene '" << o.scene << "'\n";
            return kBadUsage;
        }
    }
    // Named scenes load by their build index, as a replay names them.
    const int sceneIndex = o.scene.empty()     ? first
                           : IsNumber(o.scene) ? std::stoi(o.scene)
                                               : world.scenes().BuildIndexOf(o.scene);
    // The optional stays empty without a script. emplace builds the player in its final place, so
    // the address given to the world holds until main returns.
    std::optional<engine::InputScriptPlayer> player;
    if (script) {
        player.emplace(world, std::move(*script));
        world.AddSubsystem(&*player);
    }
    // The autopilot's fingers are on the display like a script's.
    std::optional<game::Autopilot> autopilot;
    if (o.autopilot) {
        autopilot.emplace(world, game::AutopilotPlan{o.autopilotBackFlips, o.autopilotFrontFlips});
        world.AddSubsystem(&*autopilot);
    }
    // A replay feeds its inputs where a script would.
    std::optional<engine::ReplayPlayer> replayer;
    // The run options take a pointer to this vector, so it has to outlive the frame loop; at this
    // scope it does.
    std::vector<float> replayTimes;
    if (replay) {
        // The times are copied out first, because the next line moves the replay into the player.
        replayTimes = replay->FrameTimes();
        replayer.emplace(world, std::move(*replay));
        world.AddSubsystem(&*replayer);
    }
    // Opened before the scene loads, so the header holds the stored progress as it was before the
    // run could change it. A file that cannot be opened stops the program here instead of losing
    // the recording at the end.
    engine::ReplayRecorder recorder;
    if (!o.recordFile.empty()) {
        std::string why;
        if (!recorder.Open(world, o.recordFile, stuntbike::RecordHeader(o.seed, sceneIndex),
                           &why)) {
            std::cerr << "stuntbike: cannot record the run to " << o.recordFile << ": " << why
                      << "\n";
            return 1;
        }
        // Without a script there is no player to observe, and the recorder is added to the world
        // alone.
        if (player) recorder.Observe(*player);
        world.AddSubsystem(&recorder);
    }
    // The recording ends with its frame count; a file without it reads as cut off.
    const auto finishRecording = [&]() {
        if (o.recordFile.empty()) return true;
        std::string why;
        if (recorder.Finish(&why)) return true;
        std::cerr << "stuntbike: cannot record the run to " << o.recordFile << ": " << why << "\n";
        return false;
    };
    // The sound device first: what it says about the machine is no part of the run's report,
    // which a headless replay of a windowed run must reproduce exactly.
    if (!o.headless) runtime.audio().OpenDevice();
    if (!o.reportFile.empty()) game::BeginRunReport(world);
    if (!o.recordAudio.empty() && !runtime.audio().StartCapture(o.recordAudio)) return 1;
    engine::Log("Starting " + engine::Application::version() + " (assets in " +
                engine::Paths::assetsDir() + ")");
    // Loaded after the subsystems are registered and the report and audio capture have begun, so
    // these are in place from the scene's start.
    world.scenes().LoadSceneNow(sceneIndex);
    // Runs between the scene load and the first frame, and only for a replay.
    if (replayer) replayer->Prime();

    if (!o.headless) {
        engine::WindowOptions w;
        w.width = width;
        w.height = height;
        w.fullscreen = o.fullscreen;
        w.title = "Stunt Bike";
        w.screenshotPath = o.screenshot;
        w.screenshotFrame = o.atFrame;
        // Without --frames this passes -1 on.
        w.maxFrames = static_cast<int>(o.frames);
        // The 1/60 s default is not passed on, as it would turn a normal windowed run into one
        // with a fixed frame time.
        if (app.count("--frame-time")) w.fixedFrameTime = o.frameTime;
        if (replayer) w.frameTimes = &replayTimes;
        const int result = engine::RunWindowed(world, w);
        // The recording is finished before the result is looked at, so it gets its frame count
        // even when the window run failed. The report is written only after a good run. A file
        // that fails here gives exit code 1; otherwise the window's own result is returned.
        if (!finishRecording()) return 1;
        if (result == 0 && !o.reportFile.empty() && !game::WriteRunReport(world, o.reportFile))
            return 1;
        if (!o.recordAudio.empty() && !runtime.audio().StopCapture()) return 1;
        return result;
    }
    engine::HeadlessOptions h;
    // 600 frames at the default 1/60 s are 10 s of game time. An explicit --frames 0 stays 0.
    h.frames = o.frames < 0 ? 600 : o.frames;
    h.frameTime = o.frameTime;
    if (replayer) h.frameTimes = &replayTimes;
    engine::RunSummary s = engine::RunHeadless(world, h);
    // Closes the files in the same order as the windowed path: recording, report, audio. The first
    // failure ends the program with 1 and skips the rest, the summary line included.
    if (!finishRecording()) return 1;
    if (!o.reportFile.empty() && !game::WriteRunReport(world, o.reportFile)) return 1;
    if (!o.recordAudio.empty() && !runtime.audio().StopCapture()) return 1;
    engine::Log("Ran " + std::to_string(s.frames) + " frames, " + std::to_string(s.fixedSteps) +
                " physics steps, " + std::to_string(s.gameTime) + " s of game time");
    return 0;
}
