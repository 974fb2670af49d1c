// Loading a desert level headless, as the game does: from the scene load (the level file read,
// checked and built, the controller, display and scenery) to the first physics step. Reported
// as the median of repetitions; the aim is under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "game/level/game_level_manager_controller.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"

namespace {

void BM_LoadDesertLevel(benchmark::State& state) {
    engine::Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    engine::Prefs::OpenInMemory();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::EngineRuntime>();
        engine::World& world = runtime->world();
        game::RegisterGameScenes(world.scenes());
        game::PrefrencesManager::Shared().lastSelecteEnvironment = 0;
        game::PrefrencesManager::Shared().lastSelecteLevel = level;
        state.ResumeTiming();
        world.scenes().LoadSceneNow(game::GameplaySceneOf(0));
        const auto steps = world.clock().fixedStepCount;
        while (world.clock().fixedStepCount == steps) world.Frame(0.02f);
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDesertLevel)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
