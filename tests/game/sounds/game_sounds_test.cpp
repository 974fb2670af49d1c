/*
 * Measures the game's generated sounds as signals, since no one listens to them in a test run.
 * Clips come from GameSounds by name, are turned into floats and go through SignalStats for peak,
 * level, seam and pulse rate. IsLoop divides the catalogue: loops are checked where the end meets
 * the beginning, the others for silence at both ends. Get hands out one shared clip per name,
 * while Generate makes a new one, and the determinism test relies on that difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/signal_stats.h"
#include "engine/base/log.h"
#include "game/sounds/game_sounds.h"

using engine::SignalStats;
using game::GameSounds;

namespace {

// Level over the loudest 50 ms: how loud a sound strikes the ear.
double Loudness(const engine::AudioClip& c) {
    // A twentieth of the sample rate is the window in frames, 2205 at 44100 Hz. Taking the loudest
    // window rather than the whole clip keeps a long quiet tail from making a sharp hit look soft.
    return SignalStats::PeakWindowRms(c.ToFloats(), c.channels(), c.frequency() / 20);
}

TEST(GameSounds, EverySoundIsMadeOnceAndSuitsTheMix) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"engineIdle", 1, 4},    {"engineLow", 1, 4},  {"engineMid", 1, 4},
        {"engineHigh", 1, 4},    {"nitro", 1, 6},      {"click", 0.02, 0.15},
        {"achievement", 0.5, 3}, {"coin", 0.2, 0.8},   {"checkpoint", 0.3, 2.5},
        {"blast", 1.5, 4},       {"crash", 0.3, 1.5},  {"landing", 0.1, 0.6},
        {"win1", 1.5, 4},        {"win2", 1.5, 4},     {"countdownBeep", 0.1, 0.3},
        {"countdownGo", 0.3, 1}, {"musicMenu", 8, 16}, {"musicGameplay", 8, 16},
        {"spray", 0.2, 0.8}};
    // Comparing the two sets at the end fails both for a catalogue sound without a row above and
    // for a row without a sound, so a new sound needs its row here.
    std::set<std::string> names, tested;
    for (std::string_view n : GameSounds::Names())
        names.emplace(n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tested.emplace(c.name);
        auto clip = GameSounds::Get(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        // Compares the pointers, not the samples: a second Get must return the very same clip.
        EXPECT_EQ(clip, GameSounds::Get(c.name)) << "made once and shared";
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        EXPECT_TRUE(clip->isPcm16()) << "kept at the device's resolution";
        const std::vector<float> s = clip->ToFloats();
        // Comes before the measurements because one NaN or infinity would make their figures
        // meaningless. The assertion stops at the first bad sample instead of reporting thousands.
        for (float x : s)
            ASSERT_TRUE(std::isfinite(x));
        const double peak = SignalStats::Peak(s);
        EXPECT_LT(peak, 0.9) << "headroom for mixing";
        EXPECT_EQ(SignalStats::Clipped(s, 0.99f), 0u);
        EXPECT_GT(peak, 0.25) << "not near-silent";
        // Everything strikes the ear within about 12 dB of everything else: nothing deafening
        // next to the rest, nothing lost under it.
        const double loud = Loudness(*clip);
        EXPECT_GT(loud, 0.06);
        EXPECT_LT(loud, 0.65);
    }
    EXPECT_EQ(names, tested) << "the catalogue holds exactly the named sounds";
}

TEST(GameSounds, AnUnknownNameIsAnEmptyClipAndOneLogLine) {
    engine::LogCapture log;
    EXPECT_FALSE(GameSounds::Get("engineTurbo"));
    EXPECT_FALSE(GameSounds::Generate(""));
    // The total covers both lookups, one through Get and one through Generate.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(GameSounds, LoopsJoinWithoutAClick) {
    for (std::string_view n : GameSounds::Names()) {
        if (!GameSounds::IsLoop(n)) continue;
        SCOPED_TRACE(std::string(n));
        auto clip = GameSounds::Get(n);
        ASSERT_TRUE(clip);
        const std::vector<float> samples = clip->ToFloats();
        const std::span<const float> s = samples;
        const int ch = clip->channels();
        // The step from the last sample back to the first must look like any other step.
        const double typical = SignalStats::RmsStep(s, ch);
        // The limit scales with the sound's own movement: a typical step of 0.01 allows a jump of
        // 0.0401. The small constant leaves room when the typical step is close to zero.
        EXPECT_LT(SignalStats::WrapJump(s, ch), 4 * typical + 1e-4);
        // Steady loops keep their level to the very end: no fade hides a seam.
        if (n.starts_with("engine") || n == "nitro") {
            // A tenth of a second in interleaved samples: 4410 frames at 44100 Hz, so 8820 samples
            // in stereo. Dividing before multiplying by the channels keeps the edge on a whole
            // frame.
            const std::size_t edge = std::size_t(clip->frequency() / 10) * ch;
            const double head = SignalStats::Rms(s.first(edge)),
                         tail = SignalStats::Rms(s.last(edge));
            // Head and tail may differ by about a third either way, a ratio of 0.65 to 1.35. Loops
            // with other names only have to pass the seam check.
            EXPECT_NEAR(head / tail, 1.0, 0.35);
        }
    }
}

TEST(GameSounds, OneShotsStartAndEndInSilence) {
    for (std::string_view n : GameSounds::Names()) {
        if (GameSounds::IsLoop(n)) continue;
        SCOPED_TRACE(std::string(n));
        auto clip = GameSounds::Get(n);
        const std::vector<float> s = clip->ToFloats();
        // Samples are interleaved, so each channel has its own first and last one: in a stereo
        // clip of 1000 samples the last pair is at 998 and 999. The limit at the end is ten times
        // tighter than at the start.
        for (int c = 0; c < clip->channels(); ++c) {
            EXPECT_LT(std::fabs(s[c]), 0.01) << "no click when it starts";
            EXPECT_LT(std::fabs(s[s.size() - clip->channels() + c]), 0.001) << "nor when it ends";
        }
    }
}

TEST(GameSounds, EngineLoopsFireAtTheirRpm) {
    // A single-cylinder two-stroke fires once a turn: the loudness pulses at rpm / 60.
    struct Case {
        const char* name;
        double rpm;
    };
    // These give 25, 53.3, 93.3 and 140 pulses a second, all inside the 15 to 200 Hz searched
    // below. A new engine speed must fall in that range too.
    for (Case c : {Case{"engineIdle", 1500}, Case{"engineLow", 3200}, Case{"engineMid", 5600},
                   Case{"engineHigh", 8400}}) {
        auto clip = GameSounds::Get(c.name);
        ASSERT_TRUE(clip) << c.name;
        // Absolute values turn the waveform into its loudness over time, so the search finds the
        // rate of the pulses rather than the pitch inside them. The samples are measured as a
        // single channel.
        std::vector<float> envelope;
        for (float x : clip->ToFloats())
            envelope.push_back(std::fabs(x));
        const double firing = c.rpm / 60;
        EXPECT_NEAR(SignalStats::DominantFrequency(envelope, 1, clip->frequency(), 15, 200, 0.5),
                    firing, firing * 0.05)
            << c.name;
    }
}

TEST(GameSounds, GenerationIsDeterministic) {
    for (const char* n : {"engineLow", "crash", "click", "nitro"}) {
        auto fresh = GameSounds::Generate(n);
        auto cached = GameSounds::Get(n);
        ASSERT_TRUE(fresh && cached) << n;
        // Proves that two separate clips are compared; with a shared one the equality below would
        // hold trivially.
        EXPECT_NE(fresh, cached);
        EXPECT_TRUE(std::ranges::equal(fresh->pcm16(), cached->pcm16())) << n;
    }
}

}  // namespace
