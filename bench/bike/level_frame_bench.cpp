// A frame of the test track drawn through the GL backend at 1280x720 (see
// bench/render/gl_frame_bench.h) with the bike riding, next to an empty frame (a camera clearing
// to the sky) in the same window, at each quality level and at the renderer's default. Prints
// the frames per second and the level frame's time as a ratio to the empty frame's.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/render/gl_frame_bench.h"
#include "engine/core/game_object.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"

namespace {

using namespace engine;

constexpr int kDefault = -1;  // the level the renderer starts at

void BM_EmptyFrame(benchmark::State& state) {
    if (!bench::PrepareRun(state, static_cast<int>(state.range(0)))) return;
    World world;
    GameObject::Create("cam")->AddComponent<Camera>();
    bench::DrawFrames(state, world);
}

void BM_LevelFrame(benchmark::State& state) {
    if (!bench::PrepareRun(state, static_cast<int>(state.range(0)))) return;
    Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    Prefs::OpenInMemory();
    EngineRuntime runtime;
    game::RegisterGameScenes(runtime.world().scenes());
    runtime.world().scenes().LoadSceneNow(game::kTestTrackScene);
    runtime.world().Frame(1.0f / 60.0f);
    if (auto* bike = game::Singleton<game::BikeController>::instance.get())
        bike->input->AccelerateDown();
    bench::DrawFrames(state, runtime.world());
}

BENCHMARK(BM_EmptyFrame)
    ->Arg(kDefault)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LevelFrame)
    ->Arg(kDefault)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FpsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level = kDefault; level < 3; ++level) {
        const double empty = reporter.fps(bench::RunName("BM_EmptyFrame", level));
        const double busy = reporter.fps(bench::RunName("BM_LevelFrame", level));
        if (empty <= 0 || busy <= 0) continue;
        const int shown = level == kDefault ? bench::Gl().defaultLevel : level;
        std::printf(
            "%s %d (%s): empty frame %.1f fps, level frame %.1f fps, level/empty time %.2f\n",
            level == kDefault ? "default quality" : "quality", shown, QualitySettings::name(shown),
            empty, busy, empty / busy);
    }
    bench::ReleaseGl();
    benchmark::Shutdown();
    return 0;
}
