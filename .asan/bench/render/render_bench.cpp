// Frames per second through the GL backend at 1280x720 (SDL's offscreen driver, so it runs
// without a display): a scene of 500 mesh renderers with fog and three particle systems, next
// to an empty frame (a camera clearing to the sky) at the same size. Each frame is finished
// (glFinish) so the figure is the real cost, not the queue. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

namespace {

using namespace engine;

// Member order matters: gl is declared after window, so it is destroyed first, while the window
// still exists.
struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    std::string error;
};

// Creates the window and renderer on the first call and shares them between all benchmarks. If the
// window cannot be made, gl stays null and error says why, so callers must test window before
// using gl.
Context& Gl() {
    static Context c = [] {
        Context ctx;
        // The final 0 means do not overwrite, so a driver already chosen in the environment wins.
        // It has to be set before the window is created, since SDL reads it when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        // With vsync on, the swap would wait for the display and cap the frame rate being
        // measured.
        config.vsync = false;
        ctx.window = Window::Create(config, ctx.error);
        if (ctx.window) ctx.gl = std::make_unique<GlRenderer>();
        return ctx;
    }();
    return c;
}

void BuildCamera() {
    GameObject* cam = GameObject::Create("cam");
    // Looks along +X at the middle of the prop grid, which spans x from -36 to 36 and z from 0 to
    // -57.
    cam->transform()->SetPosition({-40, 14, -30});
    cam->transform()->LookAt({0, 0, -30});
    cam->AddComponent<Camera>()->farClipPlane = 400;
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 60, 0});
}

void BuildBusyScene() {
    RenderSettings::SetFog(true);
    // The props lie roughly 14 to 83 from the camera, so most of them are partly fogged and none
    // reaches the end distance.
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(150);
    const std::shared_ptr<Mesh> meshes[] = {MeshBuilders::Box(), MeshBuilders::Cylinder(),
                                            MeshBuilders::Sphere(), MeshBuilders::Capsule(),
                                            MeshBuilders::Wedge()};
    std::shared_ptr<Material> materials[8];
    for (int i = 0; i < 8; ++i)
        materials[i] = std::make_shared<Material>(
            Color(0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.4f + 0.05f * (i % 3)));
    // 500 renderers on a 25 x 20 grid in front of the camera.
    for (int i = 0; i < 500; ++i) {
        GameObject* o = GameObject::Create("prop");
        // The integer division picks the row and must happen before the cast. For i = 26 the
        // column is 1 and the row 1, giving x = -33 and z = -3.
        o->transform()->SetPosition(
            {static_cast<float>(i % 25) * 3.0f - 36.0f, 0.5f, static_cast<float>(i / 25) * -3.0f});
        o->transform()->SetEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
        // 5 and 8 share no factor, so the 500 props run through all 40 pairs of mesh and material,
        // and neighbours differ in both.
        o->AddComponent<MeshRenderer>(meshes[i % 5], materials[i % 8]);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* fx = GameObject::Create("fx");
        fx->transform()->SetPosition({static_cast<float>(i) * 10.0f - 10.0f, 1, -30});
        fx->transform()->SetEulerAngles({-90, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->emissionRate = 120;
        ps->startLifetime = 2;
        ps->startSize = 0.6f;
        ps->gravityModifier = 0.5f;
        ps->simulationSpace = ParticleSimulationSpace::World;
    }
}

// Shared body of both benchmarks, so they differ only in the busy scene. The benchmark argument is
// the quality level, and it is set before the world and its render system are made.
void RunFrames(benchmark::State& state, bool busy) {
    Context& ctx = Gl();
    if (!ctx.window) {
        state.SkipWithError(("no GL context: " + ctx.error).c_str());
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    World world;
    RenderSystem& rs = RenderSystem::Of(world);
    // The render system gets a plain pointer; the renderer stays owned by the shared Context and
    // outlives this world.
    rs.SetRenderer(ctx.gl.get());
    rs.SetScreenSize(ctx.window->drawableWidth(), ctx.window->drawableHeight());
    BuildCamera();
    if (busy) BuildBusyScene();
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0f / 60.0f);  // particles reach their steady count
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        glFinish();
        ctx.window->SwapBuffers();
    }
    // kIsRate divides the iteration count by the elapsed time, which is wall time because of
    // UseRealTime. RatioReporter looks this counter up by its name.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = rs.stats().drawItems;
    state.counters["particles"] = rs.stats().particles;
    state.SetLabel(QualitySettings::name(static_cast<int>(state.range(0))));
    // Detaches the shared renderer before the local world is destroyed, since the next run hands
    // it to a new world.
    rs.SetRenderer(nullptr);
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_Scene500Fog3Particles(benchmark::State& state) {
    RunFrames(state, true);
}

// DenseRange runs levels 0, 1 and 2. The level and UseRealTime both become part of the run's name,
// as in "BM_EmptyFrame/0/real_time", and main builds the same names to find the results.
BENCHMARK(BM_EmptyFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scene500Fog3Particles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers each run's frames per second so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Calls the base first so the usual table is still printed. Runs without the counter, such as
    // skipped ones, leave no entry, and a repeated name keeps the last value.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("fps");
            if (it != r.counters.end()) fps[r.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> fps;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level = 0; level < 3; ++level) {
        std::string suffix = "/";  // built piecewise: GCC 12 warns on `"/" + std::string`
        suffix += std::to_string(level);
        suffix += "/real_time";
        auto empty = reporter.fps.find("BM_EmptyFrame" + suffix);
        auto busy = reporter.fps.find("BM_Scene500Fog3Particles" + suffix);
        // A level is left out if either run is absent, for instance because a filter excluded it.
        if (empty == reporter.fps.end() || busy == reporter.fps.end()) continue;
        std::printf("quality %d (%s): empty %.1f fps, scene %.1f fps, scene/empty %.3f\n", level,
                    QualitySettings::name(level), empty->second, busy->second,
                    busy->second / empty->second);
    }
    // The renderer goes before the window, as its GL objects need a live context to be released.
    // Doing it here also avoids leaving it to static destruction after main.
    Gl().gl.reset();
    Gl().window.reset();
    benchmark::Shutdown();
    return 0;
}
