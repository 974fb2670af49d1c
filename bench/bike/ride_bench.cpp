// A 60-second ride on the test track (throttle held, laps from the start), headless, with the whole
// runtime (physics, animation, sound and rendering services registered): game seconds simulated per
// wall second, the allocations of the warm frames (after the first hundred), and where the bike
// ended up (a change there means the simulation changed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/run/input_script.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/level/autopilot.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/test_track_scene.h"
#include "game/sounds/sound_cache.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/launch_first.h"

namespace {

void BM_SixtySecondRide(benchmark::State& state) {
    engine::Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    engine::Prefs::OpenInMemory();
    double gameSeconds = 0;
    long warmAllocations = 0;
    engine::Vector3 end;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::EngineRuntime>();
        game::RegisterGameScenes(runtime->world().scenes());
        runtime->world().scenes().LoadSceneNow(game::kTestTrackScene);
        runtime->world().Frame(0.02f);
        if (auto* bike = game::Singleton<game::BikeController>::instance.get())
            bike->input->AccelerateDown();
        state.ResumeTiming();
        for (int i = 0; i < 3000; ++i) {
            if (i == 100) allocation_counter::Start();
            runtime->world().Frame(0.02f);  // 60 s at 50 fps
            // At the end wall (~36 s) the rider respawns at the start and rides on, as the R
            // key does: the whole minute is riding, not standing at the wall.
            auto* bike = game::Singleton<game::BikeController>::instance.get();
            if (bike && bike->transform()->position().z < game::kTestTrackEndZ) {
                bike->Enable(game::kTestTrackStart, engine::Quaternion::Euler(0, 180, 0), false);
                bike->input->AccelerateDown();
            }
        }
        warmAllocations += allocation_counter::Stop();
        gameSeconds += 60.0;
        state.PauseTiming();
        if (auto* bike = game::Singleton<game::BikeController>::instance.get())
            end = bike->transform()->position();
        std::fprintf(stderr, "ride ended at y %.6f z %.6f\n", end.y, end.z);
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["warm_allocs"] = static_cast<double>(warmAllocations);
    state.counters["end_y"] = end.y;
    state.counters["end_z"] = end.z;
}
BENCHMARK(BM_SixtySecondRide)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same ride for a memory soak: one run of as many iterations as the soak lasts, since each
// repetition of a run keeps its results until the end and would grow the heap by itself.
void BM_ReloadSoak(benchmark::State& state) {
    BM_SixtySecondRide(state);
}
BENCHMARK(BM_ReloadSoak)->Unit(benchmark::kMillisecond)->Iterations(1000000000);

// The recorded whole ride (throttle, a hop, nitro, a flip, the breakable fence, a crash into the
// ragdoll, a respawn and a second run) on a level loaded after the launch: every heap
// allocation from the level's first frame on.
void BM_FullRideAllocations(benchmark::State& state) {
    engine::Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    engine::Prefs::OpenInMemory();
    long allocations = 0;
    for (auto _ : state) {
        auto runtime = std::make_unique<engine::EngineRuntime>();
        engine::World& world = runtime->world();
        world.random().InitState(1);
        game::RegisterGameScenes(world.scenes());
        // On a level loaded after the launch's own steps, as a player reaches one.
        world.scenes().LoadSceneNow(game::kTestTrackScene);
        launch_first::RunLaunch(world);
        std::ifstream file(STUNTBIKE_RIDES_DIR "/full_ride.txt");
        const std::string script((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        engine::InputScriptPlayer player(
            world, engine::InputScript::Parse(
                       launch_first::Shifted(script, world.clock().unscaledTime), "full ride"));
        world.AddSubsystem(&player);
        world.scenes().LoadSceneNow(game::kTestTrackScene);
        world.Frame(0.02f);
        allocation_counter::Start();
        for (int i = 0; i < 2500; ++i)
            world.Frame(0.02f);
        allocations = allocation_counter::Stop();
        world.RemoveSubsystem(&player);
    }
    state.counters["warm_allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FullRideAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// Desert level 1 opened at launch (as `--level desert:1` does) on a device with network, so
// the services start and load their videos on their timers during the ride: the autopilot
// rides it with nitro and jumps to the finish; every heap allocation from the level's first
// frame to the finish (what follows, the complete screen, is built then).
void BM_LevelAtLaunchAllocations(benchmark::State& state) {
    engine::Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    engine::Prefs::OpenInMemory();
    engine::Device::SetReachabilityMode(engine::ReachabilityMode::On);
    long allocations = 0;
    for (auto _ : state) {
        auto runtime = std::make_unique<engine::EngineRuntime>();
        engine::World& world = runtime->world();
        world.random().InitState(1);
        game::RegisterGameScenes(world.scenes());
        game::ChooseLevelForThisRun(0, 0);
        game::Autopilot autopilot(world);
        world.AddSubsystem(&autopilot);
        world.scenes().LoadSceneNow(game::GameplaySceneOf(0));
        world.Frame(0.02f);
        allocation_counter::Start();
        for (int i = 0; i < 5000; ++i) {
            world.Frame(0.02f);
            const game::GameManager* run = game::GameManager::instance.get();
            if (run && run->isWin) break;
        }
        allocations = allocation_counter::Stop();
        world.RemoveSubsystem(&autopilot);
    }
    engine::Device::SetReachabilityMode(engine::ReachabilityMode::Off);
    state.counters["warm_allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LevelAtLaunchAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loading the test track alone, the first time in the process (as a start does: nothing is
// painted or parsed yet), into a runtime made beforehand. With STUNTBIKE_BENCH_DATA set, the
// sounds are read from that data folder's cache, as the game's start reads them.
void BM_LoadTestTrack(benchmark::State& state) {
    engine::Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    engine::Prefs::OpenInMemory();
    if (const char* data = std::getenv("STUNTBIKE_BENCH_DATA"))
        game::SoundCache::SetDir(std::string(data) + "/sounds");
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::EngineRuntime>();
        game::RegisterGameScenes(runtime->world().scenes());
        state.ResumeTiming();
        runtime->world().scenes().LoadSceneNow(game::kTestTrackScene);
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTestTrack)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
