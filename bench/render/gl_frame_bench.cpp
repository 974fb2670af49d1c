/*
 * Times frames of a world drawn through one window and renderer that the whole process shares.
 * PrepareRun must succeed before DrawFrames, which uses the window unchecked, and ReleaseGl
 * belongs after the last run. FpsReporter keeps the rates that DrawFrames publishes, to be looked
 * up by the names RunName builds.
 */
#include "bench/render/gl_frame_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"

namespace bench {
namespace {
// Processor time of the whole process, every thread: the software renderer's workers included.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
}  // namespace

using namespace engine;

GlContext& Gl() {
    static GlContext c = [] {
        GlContext ctx;
        // Set before the window is created; the final 0 keeps a driver already chosen in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.vsync = false;
        ctx.window = Window::Create(config, ctx.error);
        if (ctx.window) ctx.gl = std::make_unique<GlRenderer>();
        // Read on the first Gl call, before PrepareRun changes the level, so later runs can return
        // to it.
        ctx.defaultLevel = QualitySettings::GetQualityLevel();
        return ctx;
    }();
    return c;
}

void ReleaseGl() {
    // The renderer goes first, while the window's context still exists.
    Gl().gl.reset();
    Gl().window.reset();
}

bool PrepareRun(benchmark::State& state, int qualityLevel) {
    GlContext& ctx = Gl();
    if (!ctx.window) {
        state.SkipWithError(("no GL context: " + ctx.error).c_str());
        return false;
    }
    QualitySettings::SetQualityLevel(qualityLevel < 0 ? ctx.defaultLevel : qualityLevel);
    return true;
}

void DrawFrames(benchmark::State& state, World& world) {
    GlContext& ctx = Gl();
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetRenderer(ctx.gl.get());
    rs.SetScreenSize(ctx.window->drawableWidth(), ctx.window->drawableHeight());
    // Half a second of game time passes untimed, so start-up work stays out of the figures.
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0f / 60.0f);
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        // Waits for the queued drawing to complete, so its cost falls inside the measured
        // iteration.
        glFinish();
        ctx.window->SwapBuffers();
    }
    // The work a frame takes, whatever else the machine is doing (wall time is not).
    state.counters["cpu_ms"] =
        (ProcessCpuSeconds() - cpuBefore) * 1000.0 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = rs.stats().drawItems;
    state.counters["particles"] = rs.stats().particles;
    state.SetLabel(QualitySettings::name(QualitySettings::GetQualityLevel()));
    // The renderer belongs to Gl and is reused by the next run, while this world ends with its
    // caller.
    rs.SetRenderer(nullptr);
}

void FpsReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
        if (auto it = r.counters.find("fps"); it != r.counters.end())
            fps_[r.benchmark_name()] = it->second.value;
}

// Gives 0 for a run that published no rate, such as a skipped one.
double FpsReporter::fps(const std::string& name) const {
    const auto it = fps_.find(name);
    return it == fps_.end() ? 0.0 : it->second;
}

// Must match the library's own naming for one argument with real time: BM_EmptyFrame and -1 give
// BM_EmptyFrame/-1/real_time.
std::string RunName(const char* benchmark, int arg) {
    std::string name = benchmark;  // built piecewise: GCC 12 warns on `"/" + std::string`
    name += "/";
    name += std::to_string(arg);
    name += "/real_time";
    return name;
}

}  // namespace bench
