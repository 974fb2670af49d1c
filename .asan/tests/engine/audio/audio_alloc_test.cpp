// Setting volume and pitch every frame, the frame hooks and the mixer's render must not touch
// the heap once warm. Counts allocations with the shared counter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_util.h"
#include "tests/support/allocation_counter.h"

using namespace engine;

namespace {

TEST(AudioAllocation, PerFrameWorkDoesNotAllocate) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    World world;
    AudioSystem audio(world);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {
        auto* s = GameObject::Create("engine")->AddComponent<AudioSource>();
        s->clip = audio_test::Sine(0.5, 100 + 10 * i);
        s->loop = true;
        sources.push_back(s);
    }
    sources[0]->PlayOneShot(audio_test::Sine(5.0, 700));
    std::vector<float> block(512 * 2);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);  // warm up

    allocation_counter::Start();
    bool playing = true;
    for (int frame = 0; frame < 50; ++frame) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            sources[i]->volume = 0.5f + 0.01f * float(frame % 10);
            sources[i]->pitch = 0.8f + 0.02f * float((frame + i) % 20);
            sources[i]->UnPause();
            playing = playing && sources[i]->isPlaying();
        }
        audio.EndFrame();
        audio.BeginFrame();
        audio.mixer().Render(block.data(), 512);
    }
    const long allocations = allocation_counter::Stop();
    EXPECT_TRUE(playing);
    EXPECT_EQ(allocations, 0);
}

}  // namespace

// The zero counts above mean something only if the counter sees every way to allocate.
TEST(AllocationCounter, SeesEveryKindOfAllocation) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    struct alignas(64) Wide {
        float v[16];
    };
    // Through volatile pointers, so the compiler cannot drop an allocation and its release.
    static void* volatile block;
    static Wide* volatile wide;
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"new", [] { delete new std::vector<int>(8); }},
        {"aligned new",
         [] {
             wide = new Wide;
             delete wide;
         }},
        {"malloc",
         [] {
             block = std::malloc(24);
             std::free(block);
         }},
        {"calloc",
         [] {
             block = std::calloc(3, 8);
             std::free(block);
         }},
        {"realloc",
         [] {
             block = std::realloc(nullptr, 40);
             std::free(block);
         }},
        {"aligned_alloc",
         [] {
             block = std::aligned_alloc(64, 128);
             std::free(block);
         }},
    };
    for (const auto& [name, allocate] : kinds) {
        allocation_counter::Start();
        allocate();
        EXPECT_GE(allocation_counter::Stop(), 1) << name;
    }
}
