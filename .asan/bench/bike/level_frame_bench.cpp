// A frame of the test track drawn through the GL backend at 1280x720 (SDL's offscreen driver,
// so it runs without a display) with the bike riding, next to an empty frame (a camera clearing
// to the sky) in the same window, at each quality level and at the renderer's default. Each
// frame is finished (glFinish) so the figure is the real cost, not the queue. Prints the
// frames per second and the level frame's time as a ratio to the empty frame's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/run/engine_runtime.h"
#include "engine/window/window.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"

namespace {

using namespace engine;

constexpr int kDefault = -1;  // the level the renderer starts at

struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    int defaultLevel = 0;
    std::string error;
};

Context& Gl() {
    static Context c = [] {
        Context ctx;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.vsync = false;
        ctx.window = Window::Create(config, ctx.error);
        if (ctx.window) ctx.gl = std::make_unique<GlRenderer>();
        ctx.defaultLevel = QualitySettings::GetQualityLevel();
        return ctx;
    }();
    return c;
}

int LevelOf(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    return level == kDefault ? Gl().defaultLevel : level;
}

void Draw(benchmark::State& state, World& world) {
    Context& ctx = Gl();
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetRenderer(ctx.gl.get());
    rs.SetScreenSize(ctx.window->drawableWidth(), ctx.window->drawableHeight());
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        glFinish();
        ctx.window->SwapBuffers();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(QualitySettings::name(QualitySettings::GetQualityLevel()));
    rs.SetRenderer(nullptr);
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!Gl().window) return state.SkipWithError(("no GL context: " + Gl().error).c_str());
    QualitySettings::SetQualityLevel(LevelOf(state));
    World world;
    GameObject::Create("cam")->AddComponent<Camera>();
    Draw(state, world);
}

void BM_LevelFrame(benchmark::State& state) {
    if (!Gl().window) return state.SkipWithError(("no GL context: " + Gl().error).c_str());
    QualitySettings::SetQualityLevel(LevelOf(state));
    Paths::SetAssetsDir(STUNTBIKE_ASSETS_DIR);
    Prefs::OpenInMemory();
    EngineRuntime runtime;
    game::RegisterGameScenes(runtime.world().scenes());
    runtime.world().scenes().LoadSceneNow(game::kTestTrackScene);
    runtime.world().Frame(1.0f / 60.0f);
    if (auto* bike = game::Singleton<game::BikeController>::instance.get())
        bike->input->AccelerateDown();
    Draw(state, runtime.world());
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

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (auto it = r.counters.find("fps"); it != r.counters.end())
                fps[r.benchmark_name()] = it->second.value;
    }
    std::map<std::string, double> fps;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level = kDefault; level < 3; ++level) {
        std::string suffix = "/";  // built piecewise: GCC 12 warns on `"/" + std::string`
        suffix += std::to_string(level);
        suffix += "/real_time";
        auto empty = reporter.fps.find("BM_EmptyFrame" + suffix);
        auto busy = reporter.fps.find("BM_LevelFrame" + suffix);
        if (empty == reporter.fps.end() || busy == reporter.fps.end()) continue;
        const int shown = level == kDefault ? Gl().defaultLevel : level;
        std::printf(
            "%s %d (%s): empty frame %.1f fps, level frame %.1f fps, level/empty time %.2f\n",
            level == kDefault ? "default quality" : "quality", shown, QualitySettings::name(shown),
            empty->second, busy->second, empty->second / busy->second);
    }
    Gl().gl.reset();
    Gl().window.reset();
    benchmark::Shutdown();
    return 0;
}
