// Setting volume and pitch every frame, the frame hooks and the mixer's render must not touch
// the heap once warm. Counts allocations through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_util.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// GCC cannot see that these replacements pair malloc with free and warns where they inline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace engine;

namespace {

TEST(AudioAllocation, PerFrameWorkDoesNotAllocate) {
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

    g_allocations = 0;
    g_counting = true;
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
    g_counting = false;
    EXPECT_TRUE(playing);
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
