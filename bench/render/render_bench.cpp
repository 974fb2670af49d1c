// Frames per second through the GL backend at 1280x720 (see gl_frame_bench.h): a scene of 500
// mesh renderers with fog and three particle systems, next to an empty frame (a camera clearing
// to the sky) at the same size, at each quality level. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/render/gl_frame_bench.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"

namespace {

using namespace engine;

// The camera stands at one end of the prop grid and looks along +x, slightly down, at its middle:
// the grid spans x -36 to 36 and z 0 to -57, and the target is (0, 0, -30).
void BuildCamera() {
    GameObject* cam = GameObject::Create("cam");
    cam->transform()->SetPosition({-40, 14, -30});
    cam->transform()->LookAt({0, 0, -30});
    cam->AddComponent<Camera>()->farClipPlane = 400;
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 60, 0});
}

void BuildBusyScene() {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(150);
    // Props share these 5 meshes and 8 materials. Since 5 and 8 have no common factor, the 500
    // props run through all 40 pairs before one repeats: prop 42 gets mesh 2 and material 2, just
    // as prop 2 does.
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
        // Prop 0 lands at (-36, 0.5, 0) and prop 499, column 24 of row 19, at (36, 0.5, -57).
        o->transform()->SetPosition(
            {static_cast<float>(i % 25) * 3.0f - 36.0f, 0.5f, static_cast<float>(i / 25) * -3.0f});
        o->transform()->SetEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
        o->AddComponent<MeshRenderer>(meshes[i % 5], materials[i % 8]);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* fx = GameObject::Create("fx");
        // The systems sit at x -10, 0 and 10 on the line z = -30, around the point the camera
        // looks at.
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

// The benchmark argument is the quality level. PrepareRun has to succeed before anything is built,
// and the World is declared ahead of the objects that go into it. It lasts for this call alone, so
// the next run starts with a new one.
void RunFrames(benchmark::State& state, bool busy) {
    if (!bench::PrepareRun(state, static_cast<int>(state.range(0)))) return;
    World world;
    BuildCamera();
    if (busy) BuildBusyScene();
    bench::DrawFrames(state, world);
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_Scene500Fog3Particles(benchmark::State& state) {
    RunFrames(state, true);
}

// DenseRange includes both ends, giving levels 0, 1 and 2, the same three that main looks up.
// UseRealTime also changes the run's name, so the lookup goes through RunName.
BENCHMARK(BM_EmptyFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scene500Fog3Particles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FpsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level = 0; level < 3; ++level) {
        const double empty = reporter.fps(bench::RunName("BM_EmptyFrame", level));
        const double busy = reporter.fps(bench::RunName("BM_Scene500Fog3Particles", level));
        // A run left out by a filter or skipped reports 0, which would also be the divisor below.
        // With 400 fps empty and 100 fps busy the line ends in 0.250.
        if (empty <= 0 || busy <= 0) continue;
        std::printf("quality %d (%s): empty %.1f fps, scene %.1f fps, scene/empty %.3f\n", level,
                    QualitySettings::name(level), empty, busy, busy / empty);
    }
    bench::ReleaseGl();
    benchmark::Shutdown();
    return 0;
}
