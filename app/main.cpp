// The game's executable: parses the command line, prepares the data folder and log, registers
// the scenes and runs the frame loop.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/benchmark.h"
#include "app/command_line.h"
#include "app/icons.h"
#include "app/replay_session.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/ad_services.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/crash_report.h"
#include "engine/platform/curl_content_service.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/run/engine_runtime.h"
#include "engine/run/headless_runner.h"
#include "engine/run/input_script.h"
#include "engine/run/library_versions.h"
#include "engine/run/replay.h"
#include "engine/window/windowed_runner.h"
#include "game/level/autopilot.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/level_map.h"
#include "game/menus/settings_manager.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/progress_store.h"
#include "game/progress/progress_store_manager.h"
#include "game/scenes/game_level_templates.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/level_checker.h"
#include "game/scenes/level_picture.h"
#include "game/scenes/run_report.h"
#include "game/services/local_video_ads.h"
#include "game/services/service_settings.h"
#include "game/sounds/sound_cache.h"

namespace {

// The defaults double as "not given" marks where they can: an empty string, -1 or 0. Where the
// default is itself a usable value, as with the seed and the frame time, Run asks the parser's
// count instead.
struct Options {
    bool headless = false;
    // Stays -1 unless --frames is given, since the flag accepts 0 and up. A headless run then
    // takes 600; a window is handed the -1 as it is.
    std::int64_t frames = -1;
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::string scene;
    std::string dataDir;
    std::string logFile;
    std::string printPref;
    std::string inputFile;
    // The flag's smallest value is 0.01, so 0 can only mean that no repeat was asked for.
    double inputRepeat = 0;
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
    std::string level;    // ENV:N, for this run only
    // 0 means that --mode was not given and is passed on as such when a level is chosen; the flag
    // itself accepts 1 to 4.
    int mode = 0;         // 1..4 with --level, for this run only
    std::string quality;  // low, medium or high, for this run only
    std::string videos;   // complete, close, fail or none
    std::string network;  // on, off or auto
    std::string memory;   // AVAILABLE:TOTAL in MB, headless only
};

using cli::kBadUsage;
using cli::kRuntimeFailure;

// Prints a stored preference whatever its type; false when the key is absent.
bool PrintPref(const std::string& key) {
    const std::optional<std::string> text = engine::Prefs::GetText(key);
    // Tests for presence, not for content: a key stored with an empty text prints an empty line
    // and counts as found.
    if (!text) return false;
    std::cout << *text << "\n";
    return true;
}

// Resets all progress, as the in-game reset does, and saves it at once.
int ResetProgress() {
    game::ProgressStoreManager store;  // loads (or creates) the stored record
    store.OnApplicationPause(false);
    game::NewRemoveAllPreffs reset;
    reset.RemoveAllPrefferncesData();
    // The save has to follow the reset, or the old progress would stay in storage. A failed save
    // ends with 1 and without the "Progress reset" line.
    if (!game::SaveProgress()) return 1;
    std::cout << "Progress reset\n";
    return 0;
}

// Whether `flag` was given an explicitly empty value ("--flag ''" or "--flag="): the parser
// cannot tell that from a flag given without its optional value.
bool EmptyValueGiven(int argc, char** argv, const std::string& flag) {
    // Starts at 1 because argv[0] is the program. Both spellings are looked for: "--flag=" is one
    // argument, while --flag '' arrives as the flag followed by an argument of length zero.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == flag + "=") return true;
        if (arg == flag && i + 1 < argc && argv[i + 1][0] == '\0') return true;
    }
    return false;
}

// The content catalogue's address: the settings' one, else the content folder the build made
// (or the installed game's).
std::string ContentAddress(const std::string& configured) {
    if (!configured.empty()) return configured;
    const std::string installed = engine::Paths::InstalledAssetsDir();
    return "file://" +
           (installed.empty() ? std::string(STUNTBIKE_CONTENT_DIR) : installed + "/content");
}

// Draws a level file to a PNG: 0 done, 1 refused or not written, 2 empty names.
int DrawLevel(const std::string& level, const std::string& png) {
    if (level.empty() || png.empty()) {
        std::cerr << "stuntbike: --level-picture needs FILE.tmj OUT.png\n";
        return kBadUsage;
    }
    // Failure comes back in two ways: reading the level throws LevelFileError, while writing the
    // picture returns false and fills in error. Both end as one line on standard error and exit
    // code 1.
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

// "desert:3" → environment 0, level index 2; false for anything else, a level beyond the
// environment's included.
bool ParseLevelChoice(const std::string& text, int& environment, int& level) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = text.substr(0, colon), number = text.substr(colon + 1);
    // Set to -1 so that an unknown name can be told from environment 0. The caller's variable is
    // overwritten even when the text is refused, so it may be used only after a true result.
    environment = -1;
    for (int e = 0; e < game::kEnvironmentCount; ++e)
        if (name == game::EnvironmentName(e)) environment = e;
    // At most three digits reach stoi, so it can neither overflow nor meet a sign. "desert:-1",
    // "desert:" and "desert:0003" all stop here.
    if (environment < 0 || number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int n = std::stoi(number);
    // Levels count from 1 on the command line and from 0 in the game, so 0 is refused here and the
    // last level's own number is still accepted.
    if (n < 1 || n > game::LevelCountOf(environment)) return false;
    level = n - 1;
    return true;
}

// Decides whether --scene is read as a build index or as a name: "12" is an index, while "-1" and
// "level2" are names.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A scene's build index from its digits; nothing when it is too large to be one.
std::optional<int> SceneIndex(const std::string& s) {
    int index = 0;
    // The caller passes digits only, so what can still fail is the size: 99999999999 does not fit
    // an int and gives nothing.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return index;
}

// Every line the log could not write, every output that did not reach its file: the exit code
// says so and the message names the file.
int FinishOutputs(int code) {
    // CloseFile stands first in the condition so that the log is closed whatever the code is. An
    // earlier failure keeps its own code. Nothing should be logged after this call, which is why
    // Run makes it last.
    if (!engine::log::CloseFile() && code == 0) code = kRuntimeFailure;
    return code;
}

void LogQuitSignal() {
    // A quit signal of 0 means that the run ended in some other way, and nothing is logged.
    if (const int signo = engine::Application::quitSignal())
        engine::Log(std::string("Quitting on ") + strsignal(signo) + "; saving progress");
}

int WriteReport(engine::World& world, const std::string& path) {
    std::string why;
    // The reason comes back through why and goes into the message. The returned code is 0 or
    // kRuntimeFailure, so callers can use it directly as the result of the run.
    if (game::WriteRunReport(world, path, &why)) return 0;
    return cli::Fail("cannot write the run report " + path + ": " + why, kRuntimeFailure);
}

// Runs the whole program and returns its exit code. The order matters: flags and their
// combinations are checked, folders and log are set up, one-off jobs run and return, then come
// preferences, services, the world with its subsystems, the first scene and the frame loop. Scene
// names can be checked only after the scenes are registered, so that refusal comes late.
int Run(int argc, char** argv) {
    Options o;
    CLI::App app{"A physics-driven motorcycle stunt and racing game."};
    // Throwing Success leaves the parser at once, and ParseCommandLine turns it into exit code 0.
    app.add_flag_callback(
        "--version",
        [] {
            std::cout << "stuntbike " << engine::Application::version() << "\n"
                      << "running on " << engine::LibraryVersions() << "\n";
            throw CLI::Success();
        },
        "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    // Every flag with a value checks it (see app/command_line.h).
    app.add_option("--frames", o.frames, "Stop after N frames (headless default 600)")
        ->check(cli::WholeNumber(0, cli::kMaxFrames));
    app.add_option("--frame-time", o.frameTime,
                   "Seconds per frame (headless; in a window only when given)")
        ->check(cli::Number(0.0001, 1.0));
    // The upper bound is the largest value of the 32-bit seed field.
    app.add_option("--seed", o.seed, "Seed of the random generator")
        ->check(cli::WholeNumber(0, 4294967295));
    app.add_option("--scene", o.scene, "Scene to start with, by build index or name")
        ->check(cli::Text());
    app.add_option("--data-dir", o.dataDir,
                   "Folder for saves and caches (default: $XDG_DATA_HOME/stuntbike)")
        ->check(cli::Folder());
    app.add_option("--log", o.logFile, "Also write the event log to FILE")
        ->check(cli::OutputFile());
    app.add_flag("--windowed", o.windowed, "Open a window (the default)");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
    app.add_option("--size", o.size, "Window size WxH (default 1280x720)")->check(cli::Text());
    app.add_option("--screenshot", o.screenshot, "Write a PNG of frame --at-frame and exit")
        ->check(cli::OutputFile());
    app.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default 1)")
        ->check(cli::WholeNumber(1, cli::kMaxFrames));
    app.add_option("--input", o.inputFile, "Play a script of timed widget actions (headless)")
        ->check(cli::InputFile());
    app.add_option("--input-repeat", o.inputRepeat,
                   "Play the --input script again every SECONDS, for ever (a soak of rides)")
        ->check(cli::Number(0.01, 1e9));
    app.add_option("--report", o.reportFile, "Write a JSON report of the run to FILE at the end")
        ->check(cli::OutputFile());
    app.add_option("--record-audio", o.recordAudio,
                   "Record what the run sounds like to a WAV file (headless)")
        ->check(cli::OutputFile());
    app.add_option("--print-pref", o.printPref,
                   "Print a stored preference and exit (exit code 1 when it is absent)")
        ->check(cli::Text());
    app.add_flag("--reset-progress", o.resetProgress, "Reset all progress and exit");
    app.add_option("--render-icons", o.renderIcons,
                   "Draw the desktop icons into DIR/hicolor/<n>x<n>/apps and exit")
        ->check(cli::Folder());
    app.add_flag("--autopilot", o.autopilot,
                 "Ride with the autopilot: it presses the display's buttons as a player would");
    app.add_option("--autopilot-back-flips", o.autopilotBackFlips,
                   "Back flips the autopilot throws when a flight allows (default 0)")
        ->check(cli::WholeNumber(0, 100));
    app.add_option("--autopilot-front-flips", o.autopilotFrontFlips,
                   "Front flips the autopilot throws when a flight allows (default 0)")
        ->check(cli::WholeNumber(0, 100));
    app.add_option("--record", o.recordFile,
                   "Write a replay of the run to FILE (its inputs and frame times, to re-simulate "
                   "it exactly)")
        ->check(cli::OutputFile());
    app.add_option("--replay", o.replayFile,
                   "Re-simulate a recorded run (headless or in a window); progress is not changed")
        ->check(cli::InputFile());
    app.add_flag("--benchmark", o.benchmark,
                 "Time a fixed headless ride (and a windowed frame where a display exists), "
                 "print the figures and exit");
    // Zero or one value is allowed, so the flag may stand alone. That is why Run later asks
    // whether the flag was given and does not rely on its value.
    app.add_option("--check-levels", o.checkLevels,
                   "Check and load every level file under DIR (default: the game's levels), "
                   "print one line per level and exit; exit 1 names the files refused")
        ->expected(0, 1)
        ->check(cli::Folder());
    app.add_option("--level", o.level,
                   "Play level N (from 1) of environment ENV (desert, lava, snow or city) for "
                   "this run, e.g. desert:3; the stored selection stays as it was")
        ->check(cli::Text());
    app.add_option("--mode", o.mode,
                   "With --level: play it in mode N for this run (1 easy, 2 multiplayer, "
                   "3 challenge, 4 the bet race against an opponent bike)")
        ->check(cli::WholeNumber(1, 4));
    app.add_option("--quality", o.quality,
                   "Draw at the quality level low, medium or high for this run (default: the one "
                   "chosen in the settings, else high, or medium on a software renderer); the "
                   "stored setting stays as it was")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    // Exactly two values are required, so the list is either empty or holds both names, and
    // indexing 0 and 1 further down stays in range.
    app.add_option("--level-picture", o.levelPicture,
                   "Draw the level FILE.tmj side-on into OUT.png and exit")
        ->expected(2)
        ->check(cli::Text());
    app.add_option("--videos", o.videos,
                   "Force the outcome of every rewarded video: complete (watched to the end), "
                   "close (closed early, no reward), fail (none loads) or none (no video "
                   "service: the no-video notice)")
        ->check(cli::Text());
    app.add_option("--network", o.network,
                   "Whether the device reaches the network: on, off or auto (default: auto in "
                   "a window, off headless)")
        ->check(cli::Text());
    app.add_option("--memory", o.memory,
                   "State the device's memory as AVAILABLE:TOTAL in MB for a headless run, in "
                   "place of the machine's (downloads, videos and the graphics quality depend "
                   "on it), e.g. 4000:8000")
        ->check(cli::Text());
    // Any code from 0 up ends the program here, before a folder, log or window is opened for the
    // run; -1 goes on.
    if (const int code = cli::ParseCommandLine(app, argc, argv); code >= 0) return code;

    // Keeps the value Viewer when --videos is absent, as the parser is called only for a non-empty
    // text.
    engine::ForcedVideoOutcome videos = engine::ForcedVideoOutcome::Viewer;
    if (!o.videos.empty() && !engine::ParseForcedVideoOutcome(o.videos, videos))
        return cli::Fail("--videos needs complete, close, fail or none, not '" + o.videos + "'",
                         kBadUsage);
    // Headless runs are the same on every machine: no network unless asked for.
    engine::ReachabilityMode network =
        o.headless ? engine::ReachabilityMode::Off : engine::ReachabilityMode::Automatic;
    if (!o.network.empty() && !engine::Device::ParseReachabilityMode(o.network, network))
        return cli::Fail("--network needs on, off or auto, not '" + o.network + "'", kBadUsage);
    engine::Device::SetReachabilityMode(network);
    game::LocalVideoDefaults().forced = videos;
    if (!o.memory.empty()) {
        engine::MemoryFigures memory;
        if (!engine::Device::ParseMemoryFigures(o.memory, memory))
            return cli::Fail(
                "--memory needs AVAILABLE:TOTAL in whole MB, available at most the "
                "total, for example 4000:8000, not '" +
                    o.memory + "'",
                kBadUsage);
        if (!o.headless) return cli::Fail("--memory is for headless runs", kBadUsage);
        engine::Device::SetStatedMemory(memory);
    }

    if (app.count("--at-frame") && !app.count("--screenshot"))
        return cli::Fail("--at-frame needs --screenshot", kBadUsage);
    // Frame 10 with --frames 5 is refused, while frame 5 with --frames 5 is accepted. Without
    // --frames there is no last frame to compare with.
    if (app.count("--screenshot") && app.count("--frames") && o.atFrame > o.frames)
        return cli::Fail("--at-frame " + std::to_string(o.atFrame) + " is after the last frame (" +
                             std::to_string(o.frames) + "): the screenshot would never be taken",
                         kBadUsage);
    int width = 1280, height = 720;
    if (!o.size.empty()) {
        char x = 0, tail = 0;
        // The extra %c shows up anything after the height: "1920x1080" fills three fields,
        // "1920x1080p" fills four and is refused. "1920*1080" also fills three, so the separator
        // is compared as well. The size limits are tested last, when both numbers are known to
        // have been read.
        if (std::sscanf(o.size.c_str(), "%d%c%d%c", &width, &x, &height, &tail) != 3 || x != 'x' ||
            width < 320 || height < 240 || width > 7680 || height > 4320)
            return cli::Fail("--size needs WIDTHxHEIGHT, for example 1920x1080", kBadUsage);
    }
    // Frames, frame time and seed have usable defaults, so the parser is asked whether they were
    // given; for the text options being non-empty is enough.
    if (!o.replayFile.empty() &&
        (!o.inputFile.empty() || !o.recordFile.empty() || app.count("--frames") ||
         app.count("--frame-time") || app.count("--seed") || !o.scene.empty() ||
         !o.videos.empty() || !o.network.empty() || !o.memory.empty()))
        return cli::Fail(
            "--replay brings its own inputs, frames, seed, scene, network, videos and memory",
            kBadUsage);
    // A screenshot counts as a window option because the windowed runner is what takes it.
    if (o.headless && (o.windowed || o.fullscreen || !o.screenshot.empty()))
        return cli::Fail("--headless cannot be combined with window options", kBadUsage);
    // Both stay at -1 without --level, and the environment is tested for that when the first scene
    // is chosen.
    int levelEnvironment = -1, levelIndex = -1;
    if (app.count("--level")) {
        if (!ParseLevelChoice(o.level, levelEnvironment, levelIndex))
            return cli::Fail(
                "--level needs ENV:N, ENV one of desert, lava, snow, city and N a "
                "level of it (desert 1-20, lava and snow 1-10, city 1-2)",
                kBadUsage);
        if (!o.scene.empty())
            return cli::Fail("--level opens its own scene; it cannot go with --scene", kBadUsage);
    }
    // The mode is used only together with a chosen level, so on its own it would be ignored
    // without a word.
    if (app.count("--mode") && !app.count("--level"))
        return cli::Fail("--mode goes with --level", kBadUsage);
    // The flag's check lets just three words through, so the last arm can only be "high": low is
    // 0, medium 1 and high 2.
    if (!o.quality.empty())
        game::SetRunQuality(o.quality == "low" ? 0 : o.quality == "medium" ? 1 : 2);
    // The data folder first: the log file may live inside it.
    if (!o.dataDir.empty()) {
        // The flag's check refused a path that is a file but let a missing one pass, so the folder
        // is made here if need be.
        if (!engine::Paths::EnsureDir(o.dataDir))
            return cli::Fail("cannot use the data folder " + o.dataDir, kRuntimeFailure);
        engine::Paths::SetDataDir(o.dataDir);
    }
    if (!o.logFile.empty() && !engine::log::OpenFile(o.logFile))
        return cli::Fail("cannot write the log " + o.logFile, kRuntimeFailure);

    // An installed game reads its own share folder; a build tree reads the source's assets.
    const std::string installed = engine::Paths::InstalledAssetsDir();
    // Set before the one-off jobs below, since the level check takes its default folder from it.
    engine::Paths::SetAssetsDir(installed.empty() ? STUNTBIKE_ASSETS_DIR : installed);
    engine::CrashReport::Install(engine::Paths::dataDir(), engine::Application::version());
    // The jobs from here to the level picture return before the preferences are opened below, so
    // they do not depend on the player's stored data being readable.
    if (o.benchmark) return stuntbike::RunBenchmark(std::cout);
    if (!o.renderIcons.empty()) return stuntbike::RenderIcons(o.renderIcons);
    if (app.count("--check-levels")) {
        if (!o.checkLevels.empty() && o.checkLevels[0].empty() &&
            EmptyValueGiven(argc, argv, "--check-levels")) {
            std::cerr << "stuntbike: --check-levels needs a folder (or none for the game's)\n";
            return kBadUsage;
        }
        // An absent value and an empty first entry both stand for the game's own levels; an empty
        // value typed by the user was refused just above.
        const std::string dir = o.checkLevels.empty() || o.checkLevels[0].empty()
                                    ? engine::Paths::assetsDir() + "/levels"
                                    : o.checkLevels[0];
        return game::CheckLevels(dir, std::cout, std::cerr);
    }
    if (!o.levelPicture.empty()) return DrawLevel(o.levelPicture[0], o.levelPicture[1]);
    // Needs the final data folder, so it follows SetDataDir, and it comes before the two jobs
    // below that read or change what is stored.
    engine::Prefs::Open(engine::Paths::dataDir());
    // The synthesised sounds are made once and kept for the next start.
    game::SoundCache::SetDir(engine::Paths::dataDir() + "/sounds");
    if (!o.printPref.empty()) return PrintPref(o.printPref) ? 0 : 1;
    if (o.resetProgress) return ResetProgress();

    std::optional<engine::Replay> replay;
    if (!o.replayFile.empty()) {
        try {
            replay = engine::Replay::Load(o.replayFile);
            // The header's seed and scene index are written into the options, so the code below
            // treats them like --seed and --scene. The index becomes digits and takes the number
            // branch, where a scene this build lacks is refused.
            const stuntbike::ReplaySetup setup =
                stuntbike::ApplyReplayHeader(*replay, o.replayFile);
            o.seed = setup.seed;
            o.scene = std::to_string(setup.sceneIndex);
        } catch (const engine::ReplayError& e) {
            std::cerr << "stuntbike: cannot replay: " << e.what() << "\n";
            return kBadUsage;
        }
    }

    std::optional<engine::InputScript> script;
    if (!o.inputFile.empty()) {
        try {
            // Loaded before the services and the world are made, so a bad script ends the run
            // while there is little to undo.
            script = engine::InputScript::Load(o.inputFile);
        } catch (const engine::InputScriptError& e) {
            return cli::Fail(std::string("bad input script: ") + e.what(), kBadUsage);
        }
    }

    game::ServiceSettings::Load(engine::Paths::dataDir() + "/service_settings.json");
    // The downloadable environments come from the settings' address, by default the content
    // folder beside the game's assets; what arrives is kept in the data folder.
    engine::CurlContentService content(ContentAddress(game::ServiceSettings::Current().contentUrl),
                                       engine::Paths::dataDir() + "/content");
    engine::ContentService::SetCurrent(&content);
    // Events wait in the data folder for an uploader; nothing leaves the machine from here.
    engine::JsonLinesAnalytics analytics(engine::Paths::dataDir() + "/analytics.jsonl");
    engine::Analytics::SetService(&analytics);

    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    // Seeded before a scene is loaded, so that random numbers drawn while the first scene is built
    // depend on the seed as well.
    world.random().InitState(o.seed);
    game::RegisterGameScenes(world.scenes());

    int first = game::kFirstScene;
    // A level from the command line picks the scene of its environment. --scene was refused
    // together with it, so the block below does not override that choice for those two flags.
    if (levelEnvironment >= 0) {
        game::ChooseLevelForThisRun(levelEnvironment, levelIndex, o.mode);
        first = game::GameplaySceneOf(levelEnvironment);
    }
    if (!o.scene.empty()) {
        if (IsNumber(o.scene)) {
            const std::optional<int> index = SceneIndex(o.scene);
            // A number too large for an int leaves first as it was, so the missing index is tested
            // on its own; otherwise the default scene would open in silence.
            if (index) first = *index;
            if (!index || !world.scenes().HasScene(first))
                return cli::Fail("no scene '" + o.scene + "'", kBadUsage);
        } else if (!world.scenes().HasScene(o.scene)) {
            return cli::Fail("no scene '" + o.scene + "'", kBadUsage);
        }
    }
    // Named scenes load by their build index, as a replay names them.
    const int sceneIndex =
        o.scene.empty() || IsNumber(o.scene) ? first : world.scenes().BuildIndexOf(o.scene);
    // The optional keeps the player in this function's frame, so the pointer given to the world
    // stays good through the frame loop. The autopilot and the replay player below are held in the
    // same way.
    std::optional<engine::InputScriptPlayer> player;
    if (script) {
        player.emplace(world, std::move(*script));
        player->SetRepeat(o.inputRepeat);
        world.AddSubsystem(&*player);
    }
    // The autopilot's fingers are on the display like a script's.
    std::optional<game::Autopilot> autopilot;
    if (o.autopilot) {
        game::AutopilotPlan plan;
        plan.backFlips = o.autopilotBackFlips;
        plan.frontFlips = o.autopilotFrontFlips;
        // A headless ride ends once the autopilot has finished the level; in a window the plan
        // leaves this false.
        plan.quitAfterFinish = o.headless;
        autopilot.emplace(world, plan);
        world.AddSubsystem(&*autopilot);
    }
    // A replay feeds its inputs where a script would.
    std::optional<engine::ReplayPlayer> replayer;
    std::vector<float> replayTimes;
    if (replay) {
        // The frame times are read before the replay is moved into its player. The vector lives in
        // this function because the runners receive only a pointer to it.
        replayTimes = replay->FrameTimes();
        replayer.emplace(world, std::move(*replay));
        world.AddSubsystem(&*replayer);
    }
    engine::ReplayRecorder recorder;
    // Added after the script player, the autopilot and the replay player. The header stores the
    // seed and the build index of the scene, the same two values that a replay puts back into the
    // options.
    if (!o.recordFile.empty()) {
        std::string why;
        if (!recorder.Open(world, o.recordFile, stuntbike::RecordHeader(o.seed, sceneIndex),
                           &why)) {
            std::cerr << "stuntbike: cannot record the run to " << o.recordFile << ": " << why
                      << "\n";
            return 1;
        }
        if (player) recorder.Observe(*player);
        world.AddSubsystem(&recorder);
    }
    // The recording ends with its frame count; a file without it reads as cut off.
    const auto finishRecording = [&]() {
        // Without a recording there is nothing to finish and the answer is true, so callers need
        // not test for one.
        if (o.recordFile.empty()) return true;
        std::string why;
        if (recorder.Finish(&why)) return true;
        std::cerr << "stuntbike: cannot record the run to " << o.recordFile << ": " << why << "\n";
        return false;
    };
    // The sound device first: what it says about the machine is no part of the run's report,
    // which a headless replay of a windowed run must reproduce exactly.
    if (!o.headless) runtime.audio().OpenDevice();
    // Begins before the first scene loads, so the loading falls within the report as well.
    if (!o.reportFile.empty()) game::BeginRunReport(world);
    if (!o.recordAudio.empty() && !runtime.audio().StartCapture(o.recordAudio))
        return cli::Fail("cannot record the sound to " + o.recordAudio, kRuntimeFailure);
    // Ctrl-C, a logout or a kill end the run as the quit button does: the store saves as the
    // scene goes.
    engine::Application::QuitOnSignals();
    engine::Log("Starting " + engine::Application::version() + " (assets in " +
                engine::Paths::assetsDir() + ")");
    // --fullscreen, --windowed and --size choose for this run; otherwise the player's last choice
    // (from the settings or F11) opens the window. The settings show the mode in effect.
    const bool fullScreen = o.fullscreen || (!o.windowed && !app.count("--size") &&
                                             game::SettingsManager::RememberedFullScreen());
    // The starting mode is set before the listener is attached, so a choice made with --fullscreen
    // or --size does not reach the stored setting through it. Later changes do.
    engine::Screen::InitFullScreen(fullScreen);
    engine::Screen::SetFullScreenListener(
        [](bool on) { game::SettingsManager::RememberFullScreen(on); });
    // By now the seed, the subsystems, the report and the sound capture are in place, so the
    // scene's start is part of what they see. The replay player is primed only once the scene
    // exists.
    world.scenes().LoadSceneNow(sceneIndex);
    if (replayer) replayer->Prime();

    if (!o.headless) {
        engine::WindowOptions w;
        w.width = width;
        w.height = height;
        w.fullscreen = fullScreen;
        w.title = "Stunt Bike";
        w.screenshotPath = o.screenshot;
        w.screenshotFrame = o.atFrame;
        // The cast loses nothing: the value is -1 or at most 2147483647.
        w.maxFrames = static_cast<int>(o.frames);
        // Passed on only when the flag was given, since the default of 1/60 s is meant for
        // headless runs and would otherwise fix the window's frame time too.
        if (app.count("--frame-time")) w.fixedFrameTime = o.frameTime;
        if (replayer) w.frameTimes = &replayTimes;
        std::string failure;
        int result = engine::RunWindowed(world, w, &failure);
        LogQuitSignal();
        // A missing display was explained in full already (it names --headless).
        if (result != 0 && result != engine::kNoWindowExitCode) cli::Fail(failure, result);
        // The recording is finished whatever the result was, because that call stands first in the
        // condition. The first failure keeps its code: a runner that ended with 3 still gives 3 if
        // the recording fails too.
        if (!finishRecording() && result == 0) result = kRuntimeFailure;
        // Written only while the result is still 0, so a failed window or recording leaves no
        // report from this call.
        if (result == 0 && !o.reportFile.empty()) result = WriteReport(world, o.reportFile);
        // StopCapture comes before the test of the result, so the sound file is closed even after
        // an earlier failure.
        if (!o.recordAudio.empty() && !runtime.audio().StopCapture() && result == 0)
            result =
                cli::Fail("cannot write the sound recording " + o.recordAudio, kRuntimeFailure);
        return FinishOutputs(result);
    }
    engine::HeadlessOptions h;
    // Only a missing --frames gives 600; an explicit 0 is kept as 0.
    h.frames = o.frames < 0 ? 600 : o.frames;
    h.frameTime = o.frameTime;
    if (replayer) h.frameTimes = &replayTimes;
    engine::RunSummary s = engine::RunHeadless(world, h);
    LogQuitSignal();
    if (!finishRecording()) return FinishOutputs(kRuntimeFailure);
    int result = 0;
    if (!o.reportFile.empty()) result = WriteReport(world, o.reportFile);
    // Logged before FinishOutputs, which closes the log file.
    engine::Log("Ran " + std::to_string(s.frames) + " frames, " + std::to_string(s.fixedSteps) +
                " physics steps, " + std::to_string(s.gameTime) + " s of game time");
    if (!o.recordAudio.empty() && !runtime.audio().StopCapture() && result == 0)
        result = cli::Fail("cannot write the sound recording " + o.recordAudio, kRuntimeFailure);
    return FinishOutputs(result);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing from outside may end the game with a raw "terminate called": an error that got
    // this far is named in one line (the progress saved so far is kept by the store).
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        // Run's local objects, the world among them, have been destroyed by the time this handler
        // prints, so the message must not rely on any of them.
        return cli::Fail(std::string("the game stopped on an unexpected error: ") + e.what(),
                         kRuntimeFailure);
    }
}
