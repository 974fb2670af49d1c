#include "game/sounds/engine_loop_synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/noise_source.h"

namespace game {
namespace {
constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;
}  // namespace

SoundBuffer EngineLoopSynth::Render(const Params& p, int sampleRate) {
    const double rate = sampleRate;
    SoundBuffer out = SoundBuffer::Seconds(sampleRate, 1, p.seconds, true);
    const std::int64_t len = out.frames();
    const int cycles = std::max(1, int(std::lround(p.rpm / 60.0 * double(len) / rate)));
    engine::NoiseSource rnd(p.seed);

    // Cycle lengths: slow drift (whole periods over the loop) plus per-cycle jitter, scaled so
    // they fill the loop exactly.
    std::vector<double> period(cycles), strength(cycles);
    const double phase1 = rnd.Uniform() * kTwoPi, phase2 = rnd.Uniform() * kTwoPi;
    double total = 0;
    for (int k = 0; k < cycles; ++k) {
        const double u = double(k) / cycles;
        const double drift =
            0.7 * std::sin(kTwoPi * u + phase1) + 0.3 * std::sin(kTwoPi * 3 * u + phase2);
        period[k] = std::max(0.5, 1.0 + p.wobble * drift + p.jitter * rnd.Gaussian());
        total += period[k];
        double s = 1.0 + p.strengthJitter * rnd.Gaussian();
        if (rnd.Uniform() < p.weakCycles) s *= 0.35;
        strength[k] = std::max(0.1, s);
    }

    // Excitation, periodic over the loop: for every firing a sharp pressure pulse, the
    // suction wave that follows it, and a burst of combustion noise.
    std::vector<float> excite(static_cast<std::size_t>(len), 0.0f);
    const double rise = 0.00008, decay = 0.0005 + 0.0003 * (1.0 - p.load);
    const double suctionAt = 0.0008, suctionDecay = 0.0016;
    const double noiseDecay = 0.003, noiseLevel = 0.25 + 0.3 * p.load;
    const std::int64_t burst = std::int64_t(0.014 * rate);
    engine::NoiseSource burstNoise(p.seed * 31u + 7u);
    double fire = 0;  // in samples
    for (int k = 0; k < cycles; ++k) {
        const std::int64_t first = std::int64_t(std::ceil(fire));
        for (std::int64_t n = first; n < first + burst; ++n) {
            const double tau = (double(n) - fire) / rate;
            double pulse = tau < rise ? tau / rise : std::exp(-(tau - rise) / decay);
            if (tau > suctionAt) pulse -= 0.45 * std::exp(-(tau - suctionAt) / suctionDecay);
            const double noise = burstNoise.White() * std::exp(-tau / noiseDecay) * noiseLevel;
            excite[static_cast<std::size_t>(n % len)] += float(strength[k] * (pulse + noise));
        }
        fire += period[k] / total * double(len);
    }

    // Mechanical clatter: quiet, bright, periodic noise.
    std::vector<float> clatter(static_cast<std::size_t>(len));
    engine::NoiseSource mech(p.seed * 131u + 3u);
    for (float& c : clatter)
        c = mech.White();

    // The exhaust: pipe body, expansion chamber, rasp. Kept above the lowest octaves, which a
    // phone's speaker cannot play anyway.
    Biquad body(Biquad::Type::BandPass, rate, 240 + 80 * p.load, 1.5);
    Biquad chamber(Biquad::Type::BandPass, rate, 680 + 120 * p.load, 2.4);
    Biquad rasp(Biquad::Type::BandPass, rate, 1900, 1.8);
    Biquad clatterBand(Biquad::Type::HighPass, rate, 3500, 0.7);
    Biquad tone(Biquad::Type::LowPass, rate, 5500 + 2500 * p.load, 0.7);
    Biquad lowCut(Biquad::Type::HighPass, rate, 55, 0.7);
    const double bodyGain = 1.8, chamberGain = 1.5, raspGain = 0.5 + 1.0 * p.load;
    const double drive = 2.0 + 2.0 * p.load;
    auto sampleAt = [&](std::int64_t n) {
        const std::size_t i = static_cast<std::size_t>(n % len);
        const float x = excite[i];
        double y = bodyGain * body.Process(x) + chamberGain * chamber.Process(x) +
                   raspGain * rasp.Process(x) + 0.5 * x;
        y += 0.04 * clatterBand.Process(clatter[i]);
        y = std::tanh(drive * y) / drive;
        return lowCut.Process(tone.Process(float(y)));
    };
    // Two periods to settle the filters, the third is kept.
    for (std::int64_t n = 0; n < 2 * len; ++n)
        sampleAt(n);
    for (std::int64_t n = 0; n < len; ++n)
        out.at(n, 0) = sampleAt(2 * len + n);
    return out;
}

}  // namespace game
