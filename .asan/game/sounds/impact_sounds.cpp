/*
 * Renders three one-shot impacts, each into its own mono buffer. Every method runs a single loop
 * that layers a falling sine, filtered noise and sparse random impulses, each with its own
 * envelope in seconds, and bends the sum through tanh. The edges are then faded and the peak set
 * last, because the saturation and the fades change it. Noise seeds are constants, so a given
 * sample rate always yields the same sound.
 */
#include "game/sounds/impact_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/noise_source.h"
#include "engine/audio/synth/one_pole.h"

namespace game {
namespace {
constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;
}  // namespace

SoundBuffer ImpactSounds::Blast(int sampleRate) {
    const double rate = sampleRate;
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 3.0, false);
    // Debris draws a varying number of values per sample, so it has its own source; sharing one
    // would make any change to the crackle alter the roar and rumble too.
    engine::NoiseSource noise(101), debris(202), rumbleNoise(303);
    Biquad roar;
    Biquad crackleBand(Biquad::Type::BandPass, rate, 2600, 1.4);
    Biquad rumbleLp(Biquad::Type::LowPass, rate, 110, 0.7);
    engine::OnePole brown(rate, 40);
    double phase = 0;
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / rate;
        const double f = 30 + 85 * std::exp(-tau / 0.12);
        phase += f / rate;
        const double thump = std::sin(kTwoPi * phase) * std::exp(-tau / 0.35);
        // The cutoff slides from 6250 Hz towards 250 Hz. Retuning every 16th sample saves work and
        // is still far finer than the 0.35 s slide; i = 0 qualifies, so the filter is set before
        // its first use.
        if (i % 16 == 0)
            roar.Set(Biquad::Type::LowPass, rate, 250 + 6000 * std::exp(-tau / 0.35), 0.8);
        const double body =
            roar.Process(noise.White()) * std::min(1.0, tau / 0.003) * std::exp(-tau / 0.5);
        const double rumble = rumbleLp.Process(brown.LowPass(rumbleNoise.White()) * 6.0f) *
                              std::min(1.0, tau / 0.04) * std::exp(-tau / 0.9);
        float spark = 0;
        // The chance is per sample: at 48 kHz it gives about 288 sparks a second at first and
        // about 106 after 0.5 s. Each spark is a single-sample impulse that makes crackleBand
        // ring.
        if (debris.Uniform() < 0.006 * std::exp(-tau / 0.5)) spark = debris.White() * 4.0f;
        const double crackle = crackleBand.Process(spark);
        const double y = 0.8 * thump + 1.6 * body + 1.6 * rumble + 0.8 * crackle;
        // Quiet samples pass almost unchanged, while loud ones are held below 1 / 1.6 = 0.625.
        b.Add(i, float(std::tanh(1.6 * y) / 1.6));
    }
    b.FadeIn(0.0005);
    b.FadeOut(0.4);
    b.NormalizePeak(0.8f);
    return b;
}

SoundBuffer ImpactSounds::Crash(int sampleRate) {
    const double rate = sampleRate;
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.9, false);
    engine::NoiseSource noise(404), rattle(505);
    Biquad smackBand(Biquad::Type::BandPass, rate, 750, 0.8);
    Biquad rattleHp(Biquad::Type::HighPass, rate, 2200, 0.7);
    // Resonances of bent metal: unrelated frequencies, long enough to ring.
    static constexpr double kHz[5] = {420, 1130, 1870, 2650, 3900};
    static constexpr double kQ[5] = {18, 30, 28, 35, 30};
    static constexpr double kGain[5] = {1.0, 0.7, 0.55, 0.4, 0.25};
    Biquad metal[5];
    for (int k = 0; k < 5; ++k)
        metal[k].Set(Biquad::Type::BandPass, rate, kHz[k], kQ[k]);
    // Each pair is a start time in seconds and a strength: the first blow and two weaker bounces.
    const double hits[3][2] = {{0.0, 1.0}, {0.075, 0.45}, {0.17, 0.25}};
    double phase = 0;
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / rate;
        const double f = 85 + 120 * std::exp(-tau / 0.03);
        phase += f / rate;
        const double thud = std::sin(kTwoPi * phase) * std::exp(-tau / 0.1);
        double strike = 0, smackEnv = 0;
        for (const auto& h : hits) {
            const double d = tau - h[0];
            if (d < 0) continue;
            // Envelopes of successive blows add up: at 0.075 s the first is down to 0.08 and the
            // second brings 0.45, about 0.53 together.
            smackEnv += h[1] * std::exp(-d / 0.03);
            // The metal is struck with only 24 samples of noise per blow, 0.5 ms at 48 kHz; what
            // is heard afterwards is the resonators ringing. They must therefore be processed on
            // every sample, also when strike is zero.
            if (d * rate < 24) strike += h[1] * noise.White();
        }
        const double smack = smackBand.Process(noise.White()) * smackEnv;
        double ring = 0;
        for (int k = 0; k < 5; ++k)
            ring += kGain[k] * metal[k].Process(float(strike));
        float grit = 0;
        // Outside the window grit stays zero but still goes through the high-pass below, so the
        // last grains die away naturally.
        if (tau > 0.04 && tau < 0.4 && rattle.Uniform() < 0.02) grit = rattle.White();
        const double y = 0.45 * thud + 2.2 * smack + 4.0 * ring +
                         0.5 * rattleHp.Process(grit) * std::exp(-tau / 0.2);
        b.Add(i, float(std::tanh(1.4 * y) / 1.4));
    }
    b.FadeIn(0.0005);
    b.FadeOut(0.15);
    b.NormalizePeak(0.8f);
    return b;
}

SoundBuffer ImpactSounds::Landing(int sampleRate) {
    const double rate = sampleRate;
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.35, false);
    engine::NoiseSource noise(606), slap(707);
    Biquad knockBand(Biquad::Type::BandPass, rate, 380, 1.2);
    Biquad slapBand(Biquad::Type::BandPass, rate, 1600, 2.0);
    Biquad ring(Biquad::Type::BandPass, rate, 940, 25);
    double phase = 0;
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / rate;
        // The tyre: a sine that drops from ~110 Hz as it squashes, dying in ~60 ms.
        const double f = 55 + 60 * std::exp(-tau / 0.025);
        phase += f / rate;
        const double thump =
            std::sin(kTwoPi * phase) * std::min(1.0, tau / 0.002) * std::exp(-tau / 0.06);
        // The fork at the end of its travel, 15 ms later: a dull knock and a faint ring.
        const double d = tau - 0.015;
        double knock = 0, ringing = 0;
        if (d >= 0) {
            // Only the first 30 samples after the delay excite the ring, whereas the knock gets
            // continuous noise under its own decay.
            const float hit = d * rate < 30 ? noise.White() : 0.0f;
            knock = knockBand.Process(noise.White()) * std::exp(-d / 0.02);
            ringing = ring.Process(hit);
        }
        float chain = 0;
        // Roughly one sample in a hundred between 30 and 120 ms becomes an impulse, about 43 in
        // all at 48 kHz.
        if (tau > 0.03 && tau < 0.12 && slap.Uniform() < 0.01) chain = slap.White();
        const double y = 1.0 * thump + 1.6 * knock + 2.5 * ringing + 0.6 * slapBand.Process(chain);
        b.Add(i, float(std::tanh(1.3 * y) / 1.3));
    }
    b.FadeIn(0.0005);
    b.FadeOut(0.08);
    b.NormalizePeak(0.7f);
    return b;
}

}  // namespace game
