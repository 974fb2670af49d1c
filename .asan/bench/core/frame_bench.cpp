// One frame of a world with 2000 behaviours and 200 running routines. The frame loop must not
// allocate once warm: the shared allocation counter counts allocations made inside the timed
// loop and reports them as a counter ("allocs_per_frame", expected 0).
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace engine;

struct Worker : Behaviour {
    float phase = 0;
    int invokes = 0;
    void FixedUpdate() override { phase += 0.001f; }
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.y = phase;
        transform()->SetLocalPosition(p);
    }
    void LateUpdate() override { phase *= 0.999f; }
    void Tick() { ++invokes; }
};

struct Looper : Behaviour {
    int loops = 0;
    Routine Loop() {
        for (;;) {
            ++loops;
            co_await NextFrame{};
            co_await WaitForSeconds{0.05f};
        }
    }
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating(&Looper::Ping, 0.1f, 0.1f);
    }
    void Ping() {}
};

void BM_Frame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = GameObject::Create("worker");
        o->AddComponent<Worker>();
        if (i < 200) o->AddComponent<Looper>();
    }
    for (int i = 0; i < 120; ++i)
        world.Frame(1.0f / 60.0f);  // warm: capacities settle
    allocation_counter::Start();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    long allocs = allocation_counter::Stop();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["routines"] = static_cast<double>(world.routines().runningCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
