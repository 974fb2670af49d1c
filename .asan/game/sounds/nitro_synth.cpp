/*
 * Renders a seamless mono loop of hiss and roar from one table of noise as long as the loop. The
 * filters run over the table three times and only the third pass is kept, so their state at the
 * start already carries on from the end. The slow modulations complete whole cycles per loop for
 * the same reason.
 */
#include "game/sounds/nitro_synth.h"

#include <cmath>
#include <vector>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/noise_source.h"

namespace game {
namespace {
constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;
}  // namespace

SoundBuffer NitroSynth::Render(int sampleRate, double seconds) {
    const double rate = sampleRate;
    SoundBuffer out = SoundBuffer::Seconds(sampleRate, 1, seconds, true);
    const std::int64_t len = out.frames();
    std::vector<float> noise(static_cast<std::size_t>(len));
    engine::NoiseSource rnd(77);
    for (float& x : noise)
        x = rnd.White();
    const double phase = rnd.Uniform() * kTwoPi;

    Biquad hiss, sizzle(Biquad::Type::HighPass, rate, 7000, 0.7);
    Biquad roar(Biquad::Type::LowPass, rate, 260, 0.8),
        roar2(Biquad::Type::LowPass, rate, 260, 0.8);
    // The filters keep state between calls, so n must rise by one each time.
    auto sampleAt = [&](std::int64_t n) {
        const double u = double(n % len) / double(len);  // position in the loop, 0..1
        // The hiss centre sweeps between 1100 and 2900 Hz once per loop.
        if (n % 32 == 0)
            hiss.Set(Biquad::Type::BandPass, rate, 2000 + 900 * std::sin(kTwoPi * u + phase), 0.7);
        const float x = noise[static_cast<std::size_t>(n % len)];
        const double breathe =
            1.0 + 0.22 * std::sin(kTwoPi * 2 * u) + 0.08 * std::sin(kTwoPi * 5 * u + phase);
        // Whole cycles of flutter over the loop keep it periodic.
        const double flutter = 0.85 + 0.15 * std::sin(kTwoPi * std::round(23 * seconds) * u);
        return breathe * (hiss.Process(x) + 0.35 * sizzle.Process(x)) +
               flutter * 2.2 * roar2.Process(roar.Process(x));
    };
    for (std::int64_t n = 0; n < 2 * len; ++n)
        sampleAt(n);
    for (std::int64_t n = 0; n < len; ++n)
        out.at(n, 0) = float(sampleAt(2 * len + n));
    out.NormalizeRms(0.15f, 0.7f);
    return out;
}

}  // namespace game
