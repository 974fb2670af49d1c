// How fast the mixer renders a busy scene. The "realtime" counter is seconds of sound made per
// second of work: above 100 the mixing takes under 1 % of one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "game/sounds/game_sounds.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

AudioClipPtr Tone(double hz, int rate, int channels) {
    const int frames = rate / 2;
    std::vector<float> s(std::size_t(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[std::size_t(i) * channels + c] =
                0.1f * float(std::sin(2 * 3.14159265 * hz * (c + 1) * i / rate));
    return AudioClip::Create("tone", std::move(s), channels, rate);
}

void Mix(benchmark::State& state, const std::vector<AudioClipPtr>& clips) {
    const int voices = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    AudioMixer mixer(64, kRate);
    for (int v = 0; v < voices; ++v) {
        VoiceParams p;
        p.loop = true;
        p.volume = 0.3f;
        p.pitch = 0.6f + 0.05f * float(v);  // every voice resamples
        mixer.Start(v, clips[std::size_t(v) % clips.size()].get(), 0, p);
    }
    std::vector<float> out(std::size_t(block) * AudioMixer::kChannels);
    for (auto _ : state) {
        mixer.Render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(double(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

void BM_MixTones(benchmark::State& state) {
    // Mono and stereo clips at the device rate and at 44.1 kHz.
    static const std::vector<AudioClipPtr> clips = {Tone(220, kRate, 1), Tone(330, 44100, 1),
                                                    Tone(440, kRate, 2), Tone(550, 44100, 2)};
    Mix(state, clips);
}
BENCHMARK(BM_MixTones)->Args({24, 512})->Args({24, 128})->Args({64, 512});

void BM_MixGameSounds(benchmark::State& state) {
    // What a race sounds like: engine loops, nitro, music and one-shots.
    static const std::vector<AudioClipPtr> clips = [] {
        std::vector<AudioClipPtr> c;
        for (std::string_view n : {"engineIdle", "engineLow", "engineMid", "engineHigh", "nitro",
                                   "musicGameplay", "coin", "blast"})
            c.push_back(game::GameSounds::Get(n));
        return c;
    }();
    Mix(state, clips);
}
BENCHMARK(BM_MixGameSounds)->Args({24, 512});

void BM_AdvanceHeadless(benchmark::State& state) {
    // The headless frame: 24 voices moved on by one 60 Hz frame.
    static const std::vector<AudioClipPtr> clips = {Tone(220, kRate, 1)};
    AudioMixer mixer(64, kRate);
    for (int v = 0; v < 24; ++v) {
        VoiceParams p;
        p.loop = true;
        mixer.Start(v, clips[0].get(), 0, p);
    }
    for (auto _ : state)
        mixer.Advance(1.0 / 60);
}
BENCHMARK(BM_AdvanceHeadless);

}  // namespace

BENCHMARK_MAIN();
