/*
 * Plays clips through an AudioMixer and checks the samples that come out and the positions it
 * reports. A typical test starts a clip on a numbered voice, pulls interleaved stereo out with
 * RenderFrames, takes one side with Channel and measures it with SignalStats. Other tests move
 * time with Advance, which produces no sound, and compare Status with the frame the voice should
 * have reached. Gains ramp rather than jump, so level checks first render a short stretch and
 * throw it away. The test owns each clip and hands over a raw pointer, so the clip has to stay
 * alive while its voice plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth/signal_stats.h"
#include "tests/engine/audio/audio_test_util.h"

using namespace engine;
using audio_test::Channel;
using audio_test::Sine;

namespace {

// Fills the buffer in calls of at most `block` frames, the last one shorter: 1200 frames become
// 512, 512 and 176. Offsets are doubled because each frame holds a left and a right float.
std::vector<float> RenderFrames(AudioMixer& mixer, int frames, int block = 512) {
    std::vector<float> out(std::size_t(frames) * 2);
    for (int at = 0; at < frames; at += block)
        mixer.Render(out.data() + std::size_t(at) * 2, std::min(block, frames - at));
    return out;
}

// Largest jump between neighbouring samples, which is how a click shows up. Empty or one-sample
// input gives 0.
double MaxStep(const std::vector<float>& mono) {
    double m = 0;
    for (std::size_t i = 1; i < mono.size(); ++i)
        m = std::max(m, double(std::fabs(mono[i] - mono[i - 1])));
    return m;
}

TEST(AudioMixer, RendersAToneAtItsLevelAndPitch) {
    AudioMixer mixer(8, 48000);
    // One second of 440 Hz holds a whole number of cycles, so the loop seam adds no jump that
    // would disturb the measurements.
    auto clip = Sine(1.0, 440, 0.5f);
    VoiceParams p;
    p.loop = true;
    mixer.Start(0, clip.get(), 0, p);
    RenderFrames(mixer, 1024);  // past the start ramp
    auto out = RenderFrames(mixer, 48000);
    auto left = Channel(out, 0), right = Channel(out, 1);
    // The RMS of a sine is its amplitude over the square root of two, here about 0.354.
    EXPECT_NEAR(SignalStats::Rms(left), 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_EQ(left, right) << "mono plays equally on both sides";
    // A sine crosses zero twice per cycle, so 440 Hz gives 880 crossings a second.
    EXPECT_NEAR(SignalStats::ZeroCrossingRate(left, 1, 48000), 880, 4);
    EXPECT_NEAR(SignalStats::DominantFrequency(left, 1, 48000, 300, 600, 0.5), 440, 1);
    EXPECT_NEAR(SignalStats::Amplitude(left, 1, 48000, 440), 0.5, 0.01);
}

TEST(AudioMixer, PitchScalesTheFrequencyAndClipRatesAreConverted) {
    struct Case {
        float pitch;
        int clipRate;
        double heard;
    };
    // The heard frequency is 440 times the pitch, whatever the clip's rate. At 22050 Hz and pitch
    // 2 a voice must step 22050 / 48000 * 2 = 0.91875 clip frames per output frame; at 96000 Hz
    // and pitch 1 it steps 2.
    for (Case c : {Case{1.0f, 48000, 440}, Case{2.0f, 48000, 880}, Case{0.5f, 48000, 220},
                   Case{1.5f, 48000, 660}, Case{1.0f, 44100, 440}, Case{2.0f, 22050, 880},
                   Case{1.0f, 96000, 440}}) {
        AudioMixer mixer(2, 48000);
        auto clip = Sine(1.0, 440, 0.5f, c.clipRate);
        VoiceParams p;
        p.loop = true;
        p.pitch = c.pitch;
        mixer.Start(0, clip.get(), 0, p);
        RenderFrames(mixer, 1024);
        auto left = Channel(RenderFrames(mixer, 24000), 0);
        // Half a second is measured, so one crossing more or less shifts the rate by 2 per second.
        // The 1% tolerance covers that even at 220 Hz, where it is 4.4.
        EXPECT_NEAR(SignalStats::ZeroCrossingRate(left, 1, 48000), 2 * c.heard, 2 * c.heard * 0.01)
            << "pitch " << c.pitch << " clip rate " << c.clipRate;
        EXPECT_NEAR(SignalStats::DominantFrequency(left, 1, 48000, c.heard * 0.7, c.heard * 1.3, 1),
                    c.heard, 2)
            << "pitch " << c.pitch << " clip rate " << c.clipRate;
        EXPECT_NEAR(SignalStats::Rms(left), 0.5 / std::sqrt(2.0), 0.01)
            << "interpolation keeps the level";
    }
}

TEST(AudioMixer, StereoClipKeepsItsSidesAndVoicesAdd) {
    AudioMixer mixer(4, 48000);
    std::vector<float> lr;
    // Constant sides make the expected sum independent of the playing position and of the loop
    // seam.
    for (int i = 0; i < 4800; ++i) {
        lr.push_back(0.25f);
        lr.push_back(-0.5f);
    }
    auto stereo = AudioClip::Create("lr", lr, 2, 48000);
    auto tone = Sine(0.1, 1000, 0.2f);
    VoiceParams p;
    p.loop = true;
    mixer.Start(0, stereo.get(), 0, p);
    mixer.Start(1, stereo.get(), 0, p);
    RenderFrames(mixer, 512);
    auto out = RenderFrames(mixer, 2400);
    // Two voices of the same clip add to 0.25 * 2 on the left and -0.5 * 2 on the right, which
    // just reaches the limit without being clamped.
    EXPECT_NEAR(Channel(out, 0)[100], 0.5f, 1e-6);
    EXPECT_NEAR(Channel(out, 1)[100], -1.0f, 1e-6);
    mixer.Start(2, stereo.get(), 0, p);  // three of them would reach -1.5: the output is clamped
    RenderFrames(mixer, 512);
    out = RenderFrames(mixer, 256);
    EXPECT_GE(*std::min_element(out.begin(), out.end()), -1.0f);
}

// A 16-bit clip plays exactly as the float clip of its values would, mono and stereo, looped
// (across the seam) and not (into silence), at a pitch that interpolates between samples.
TEST(AudioMixer, A16BitClipSoundsAsItsFloatValues) {
    for (int channels : {1, 2}) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(std::to_string(channels) + (loop ? " looped" : " once"));
            std::vector<float> wave;
            // The index counts samples, not frames, so the two sides of a stereo clip differ. The
            // bump on every seventh sample gives interpolation sharp edges to work on, and the sum
            // stays within 0.9.
            for (int i = 0; i < 3000 * channels; ++i)
                wave.push_back(0.6f * std::sin(0.0131f * float(i)) + (i % 7 == 0 ? 0.3f : 0.0f));
            const auto pcm = AudioClip::CreatePcm16("pcm", wave, channels, 44100);
            ASSERT_TRUE(pcm->isPcm16());
            // Built from the values read back out of the 16-bit clip, not from `wave`: rounding to
            // 16 bits has already changed those, and the outputs are compared for exact equality.
            const auto same = AudioClip::Create("float", pcm->ToFloats(), channels, 44100);
            std::vector<float> heard[2];
            for (int k = 0; k < 2; ++k) {
                AudioMixer mixer(2, 48000);
                VoiceParams p;
                p.loop = loop;
                p.pitch = 1.37f;
                p.volume = 0.8f;
                mixer.Start(0, (k ? same : pcm).get(), 0, p);
                // Each output frame steps 1.37 * 44100 / 48000, about 1.259 clip frames, so 6000
                // of them cover some 7552. The 3000-frame clip therefore wraps twice when looped
                // and otherwise ends near output frame 2383.
                heard[k] = RenderFrames(mixer, 6000);
            }
            EXPECT_EQ(heard[0], heard[1]);
            // Two silent outputs would also be equal, so this proves that something was heard.
            EXPECT_GT(SignalStats::Peak(heard[0]), 0.4);
        }
    }
}

TEST(AudioMixer, ANonLoopingVoiceEndsAtItsClipsEnd) {
    AudioMixer mixer(2, 48000);
    auto clip = Sine(0.1, 440, 0.5f);  // 4800 frames
    VoiceParams p;
    p.pitch = 2.0f;
    mixer.Start(0, clip.get(), 0, p);
    // At pitch 2 the 4800 clip frames are used up after 2400 output frames, leaving the second
    // half silent.
    auto out = Channel(RenderFrames(mixer, 4800), 0);
    EXPECT_TRUE(mixer.Status(0).ended);
    EXPECT_GT(SignalStats::Rms({out.data(), 2300}), 0.3);
    EXPECT_EQ(SignalStats::Peak({out.data() + 2401, out.size() - 2401}), 0.0)
        << "silence after the clip";

    mixer.Start(0, clip.get(), 2400, VoiceParams{});  // from its middle
    RenderFrames(mixer, 1200);
    EXPECT_FALSE(mixer.Status(0).ended);
    // 2400 + 1200 frames at pitch 1.
    EXPECT_NEAR(mixer.Status(0).position, 3600, 1e-6);
}

TEST(AudioMixer, AdvanceMovesVoicesLikeRenderingDoes) {
    auto clip = Sine(0.5, 440);
    AudioMixer rendered(4, 48000), advanced(4, 48000);
    struct Voice {
        float pitch;
        bool loop;
    };
    const Voice voices[] = {{1.0f, true}, {1.37f, true}, {0.8f, false}, {2.5f, false}};
    for (int i = 0; i < 4; ++i) {
        VoiceParams p;
        p.pitch = voices[i].pitch;
        p.loop = voices[i].loop;
        rendered.Start(i, clip.get(), 100 * i, p);
        advanced.Start(i, clip.get(), 100 * i, p);
    }
    for (int block = 0; block < 30; ++block) {
        RenderFrames(rendered, 480);
        // 0.01 s at 48000 Hz is the 480 frames rendered on the other mixer.
        advanced.Advance(0.01);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rendered.Status(i).ended, advanced.Status(i).ended) << "voice " << i;
        if (!advanced.Status(i).ended) {
            EXPECT_NEAR(rendered.Status(i).position, advanced.Status(i).position, 1e-3)
                << "voice " << i;
        }
    }
    // After 14400 frames voice 3 would be at 300 + 2.5 * 14400 = 36300, past the 24000-frame clip,
    // while voice 2 is only at 200 + 0.8 * 14400 = 11720.
    EXPECT_TRUE(advanced.Status(3).ended);
    EXPECT_FALSE(advanced.Status(2).ended);
}

// Advancing skips voices with nothing to play; each way back to playing must be noticed: a start
// seen first by Advance, one seen first by a Render, and a restart with the same clip.
TEST(AudioMixer, IdleVoicesWakeUpForAdvanceWhicheverSideSeesTheStart) {
    auto clip = Sine(0.1, 440);  // 4800 frames
    AudioMixer mixer(4, 48000);
    for (int i = 0; i < 3; ++i)
        mixer.Advance(0.01);  // every voice idle and published as such
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(mixer.Status(v).ended) << "voice " << v;

    mixer.Start(1, clip.get(), 0, VoiceParams{});
    mixer.Advance(0.05);
    EXPECT_FALSE(mixer.Status(1).ended);
    EXPECT_NEAR(mixer.Status(1).position, 2400, 1e-6);
    // 2400 + 2880 frames runs past the clip's 4800.
    mixer.Advance(0.06);  // runs out: idle again
    EXPECT_TRUE(mixer.Status(1).ended);
    mixer.Advance(0.01);

    mixer.Start(1, clip.get(), 1000, VoiceParams{});  // restarted, picked up by a render
    RenderFrames(mixer, 480);
    EXPECT_NEAR(mixer.Status(1).position, 1480, 1e-6);
    mixer.Advance(0.01);
    EXPECT_FALSE(mixer.Status(1).ended);
    EXPECT_NEAR(mixer.Status(1).position, 1960, 1e-6);

    mixer.Stop(1);
    mixer.Advance(0.01);
    EXPECT_TRUE(mixer.Status(1).ended);
    VoiceParams loop;
    loop.loop = true;
    mixer.Start(1, clip.get(), 4700, loop);
    mixer.Advance(0.01);  // 480 frames on, wrapped round
    EXPECT_FALSE(mixer.Status(1).ended);
    // 4700 + 480 = 5180, less the clip's 4800 frames.
    EXPECT_NEAR(mixer.Status(1).position, 380, 1e-6);
}

TEST(AudioMixer, StartsStopsRestartsAndPausesDoNotClick) {
    // A full-scale tone's own steepest step is 2π·440/48000 ≈ 0.058; a hard cut could jump by 2.
    auto clip = Sine(1.0, 440, 1.0f);
    const double natural = 2 * 3.14159265 * 440 / 48000;
    VoiceParams p;
    p.loop = true;
    AudioMixer mixer(2, 48000);
    std::vector<float> heard;
    // Appends to one running signal, so the joins between sections are measured for clicks too.
    auto listen = [&](int frames) {
        auto out = Channel(RenderFrames(mixer, frames, 256), 0);
        heard.insert(heard.end(), out.begin(), out.end());
    };
    mixer.Start(0, clip.get(), 12345, p);  // starting mid-waveform
    listen(1000);
    mixer.Start(0, clip.get(), 777, p);  // a restart at another phase
    listen(1000);
    p.paused = true;
    mixer.SetParams(0, p);
    listen(1000);
    // Only the last 500 of the 1000 frames are checked, which leaves the first 500 for the fade.
    EXPECT_LT(SignalStats::Peak({heard.data() + heard.size() - 500, 500}), 1e-6);
    p.paused = false;
    mixer.SetParams(0, p);
    listen(1000);
    mixer.SetMasterVolume(0.2f);
    listen(1000);
    mixer.Stop(0);
    listen(1000);
    EXPECT_LT(SignalStats::Peak({heard.data() + heard.size() - 500, 500}), 1e-6);
    // A fade adds its own slope to the wave's, hence the margin: about 0.086 against the natural
    // 0.058.
    EXPECT_LT(MaxStep(heard), natural * 1.5);
}

TEST(AudioMixer, MasterPauseHoldsPositions) {
    AudioMixer mixer(2, 48000);
    auto clip = Sine(1.0, 440);
    mixer.Start(0, clip.get(), 0, VoiceParams{});
    RenderFrames(mixer, 4800);
    mixer.SetPaused(true);
    RenderFrames(mixer, 512);  // fades out
    // Read after the fade, so that any movement during it does not count against the hold.
    const double held = mixer.Status(0).position;
    auto silent = RenderFrames(mixer, 4800);
    // A full second would carry this one-second clip past its end if the pause did not cover
    // Advance as well.
    mixer.Advance(1.0);
    EXPECT_EQ(mixer.Status(0).position, held);
    EXPECT_EQ(SignalStats::Peak(silent), 0.0);
    mixer.SetPaused(false);
    RenderFrames(mixer, 480);
    EXPECT_NEAR(mixer.Status(0).position, held + 480, 1e-6);
}

TEST(AudioMixer, StatusBeforeTheRenderSidePicksUpAStart) {
    AudioMixer mixer(1, 48000);
    auto clip = Sine(1.0, 440);
    mixer.Start(0, clip.get(), 1000, VoiceParams{});
    // Nothing has rendered or advanced yet, so Status has to answer from the request itself; the
    // same goes for the Stop below.
    EXPECT_FALSE(mixer.Status(0).ended);
    EXPECT_EQ(mixer.Status(0).position, 1000);
    mixer.Stop(0);
    EXPECT_TRUE(mixer.Status(0).ended);
    mixer.Start(0, clip.get(), 1e9, VoiceParams{});  // past the end: over at once
    mixer.Advance(0.001);
    EXPECT_TRUE(mixer.Status(0).ended);
}

TEST(AudioMixer, OddParametersStaySafe) {
    AudioMixer mixer(2, 48000);
    auto tiny = AudioClip::Create("tiny", {0.5f}, 1, 48000);
    auto clip = Sine(0.1, 440);
    VoiceParams p;
    p.loop = true;
    p.pitch = 3.0f;
    // The position moves three clip lengths at a time, so taking the length off once would not
    // bring it back into range.
    mixer.Start(0, tiny.get(), 0, p);  // one frame, stepped over three times a frame
    p.pitch = std::nanf("");
    p.volume = -1.0f;
    mixer.Start(1, clip.get(), 0, p);
    auto out = RenderFrames(mixer, 2048);
    for (float x : out)
        ASSERT_TRUE(std::isfinite(x));
    EXPECT_FALSE(mixer.Status(0).ended);
    p.pitch = 0.0f;  // frozen and silent
    p.volume = 1.0f;
    mixer.SetParams(1, p);
    const double at = mixer.Status(1).position;
    RenderFrames(mixer, 512);
    // NaN never equals itself, so this also shows that the earlier NaN pitch did not get into the
    // position.
    EXPECT_EQ(mixer.Status(1).position, at);
}

}  // namespace
