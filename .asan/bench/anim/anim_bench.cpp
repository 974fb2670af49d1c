// One animation + IK pass over three humanoid riders mounted and steered by IK goals.
// Reports the time per pass and the heap allocations per pass once warm (expected: 0).
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_ik_receiver.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace engine;

// Holds hands and feet on fixed grips and pegs with the weights the clips give, and looks
// ahead, as the rider pose does.
struct Steering : Behaviour, AnimatorIKReceiver {
    Animator* animator = nullptr;
    Vector3 goals[kIKGoalCount] = {
        {-0.2f, 0.35f, 0.15f}, {0.2f, 0.35f, 0.15f}, {-0.25f, 1.1f, 0.45f}, {0.25f, 1.1f, 0.45f}};
    void OnAnimatorIK(int) override {
        static const char* curves[] = {"LeftFootIk", "RightFootIk", "LeftHandIk", "RightHandIk"};
        const Vector3 origin = transform()->position();
        for (std::size_t g = 0; g < kIKGoalCount; ++g) {
            const auto goal = static_cast<AvatarIKGoal>(g);
            const float w = animator->GetFloat(curves[g]);
            animator->SetIKPositionWeight(goal, w);
            animator->SetIKRotationWeight(goal, w);
            animator->SetIKPosition(goal, origin + goals[g]);
            animator->SetIKRotation(goal, transform()->rotation());
        }
        animator->SetLookAtPosition(origin + Vector3(0, 1.4f, 2));
        animator->SetLookAtWeight(animator->GetFloat("HeadIk"));
    }
};

struct Scene {
    World world;
    AnimationSystem system{world};
    Animator* riders[3] = {};

    Scene() {
        for (int i = 0; i < 3; ++i) {
            Transform* seat = GameObject::Create("Mount")->transform();
            seat->SetPosition({0, 0, -4.0f * static_cast<float>(i)});
            seat->SetRotation(Quaternion::Euler(0, 180, 0));
            HumanoidRig rig = BuildHumanoidRig(seat);
            auto* steering = rig.root->AddComponent<Steering>();
            steering->animator = rig.animator;
            riders[i] = rig.animator;
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs/pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_ThreeRidersRiding(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 120; ++i)
        scene.world.Frame(kFrame);  // warm: bound, riding
    allocation_counter::Start();
    for (auto _ : state)
        scene.system.Animate(kFrame);
    Report(state, static_cast<std::size_t>(allocation_counter::Stop()));
}
BENCHMARK(BM_ThreeRidersRiding)->Unit(benchmark::kMicrosecond);

// Stunts start and stop all the time: transitions, cross-fades and curve weights in play.
void BM_ThreeRidersStunting(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 120; ++i)
        scene.world.Frame(kFrame);
    allocation_counter::Start();
    int frame = 0;
    for (auto _ : state) {
        const int phase = (frame++ / 45) % 5;  // 0 rides, 1..4 the stunts
        for (Animator* a : scene.riders)
            a->SetInteger("stunt", phase);
        scene.system.Animate(kFrame);
    }
    Report(state, static_cast<std::size_t>(allocation_counter::Stop()));
}
BENCHMARK(BM_ThreeRidersStunting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
