/*
 * Builds drum hits sample by sample and adds them to the caller's buffer. Each hit turns its start
 * time and a fixed length into frames, then runs one loop in which noise, sines or the Metal
 * squares are filtered, shaped by an exponential decay and added at start + i. Filters, phases and
 * noise sources are local to the call, so hits share nothing but the buffer. The decays have not
 * quite reached zero at the fixed length, so a short linear ramp closes each hit.
 */
#include "game/sounds/drum_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/noise_source.h"

namespace game {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;

// The metallic part of cymbals: square waves at unrelated frequencies, as classic drum
// machines make them. Plain (not band-limited) squares: their aliasing is part of the sizzle.
class Metal {
  public:
    explicit Metal(double rate) {
        // Plain hertz. Scaled by 1.7 and divided by the rate they become cycles per sample: at 48
        // kHz the last is 1360 / 48000, about 0.028.
        static constexpr double kHz[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int i = 0; i < 6; ++i)
            inc_[i] = kHz[i] * 1.7 / rate;
    }
    // All phases start at zero, so a fresh Metal opens with its squares in step: at 48 kHz it
    // returns 1.0 until the fastest one flips on the 18th call. Dividing by six keeps the result
    // within -1..1.
    float Next() {
        float s = 0;
        for (int i = 0; i < 6; ++i) {
            phase_[i] += inc_[i];
            if (phase_[i] >= 1.0) phase_[i] -= 1.0;
            s += phase_[i] < 0.5 ? 1.0f : -1.0f;
        }
        return s / 6.0f;
    }

  private:
    double inc_[6] = {};
    double phase_[6] = {};
};

}  // namespace

void DrumKit::Kick(SoundBuffer& b, double t, float gain) {
    const double rate = b.rate();
    const std::int64_t start = b.FrameAt(t);
    const std::int64_t n = b.FrameAt(0.45);
    // The seed is fixed, so the click is the same in every kick.
    engine::NoiseSource noise(7);
    Biquad clickTone(Biquad::Type::LowPass, rate, 3000, 0.7);
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double tau = double(i) / rate;
        // The pitch falls from 166 Hz towards 46 Hz. Since f changes with every sample, the phase
        // must be accumulated; sin(kTwoPi * f * tau) would bend the pitch wrongly during the drop.
        const double f = 46.0 + 120.0 * std::exp(-tau / 0.032);
        phase += f / rate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-tau / 0.2);
        const double click = clickTone.Process(noise.White()) * std::exp(-tau / 0.002) * 0.5;
        const double attack = std::min(1.0, tau / 0.0008);
        // After 0.45 s the body is still at about 10% of its level, so the last 200 frames ramp
        // down to 1/200; stopping without the ramp would click.
        const double tail = i > n - 200 ? double(n - i) / 200.0 : 1.0;
        b.Add(start + i, float((body + click) * attack * tail * gain));
    }
}

void DrumKit::Snare(SoundBuffer& b, double t, float gain, std::uint32_t seed, float pan) {
    const double rate = b.rate();
    const std::int64_t start = b.FrameAt(t);
    const std::int64_t n = b.FrameAt(0.32);
    engine::NoiseSource noise(seed);
    float pl, pr;
    SoundBuffer::PanGains(pan, pl, pr);
    Biquad hp(Biquad::Type::HighPass, rate, 1400, 0.7);
    Biquad lp(Biquad::Type::LowPass, rate, 8500, 0.7);
    for (std::int64_t i = 0; i < n; ++i) {
        const double tau = double(i) / rate;
        const double tone =
            (0.6 * std::sin(kTwoPi * 190 * tau) + 0.3 * std::sin(kTwoPi * 335 * tau)) *
            std::exp(-tau / 0.05);
        const double rattle = lp.Process(hp.Process(noise.White())) * std::exp(-tau / 0.085);
        const double attack = std::min(1.0, tau / 0.0007);
        const double tail = i > n - 200 ? double(n - i) / 200.0 : 1.0;
        const float v = float((0.55 * tone + 0.9 * rattle) * attack * tail * gain);
        b.Add(start + i, v * pl, v * pr);
    }
}

void DrumKit::HiHat(SoundBuffer& b, double t, float gain, bool open, std::uint32_t seed,
                    float pan) {
    const double rate = b.rate();
    const std::int64_t start = b.FrameAt(t);
    // Decay and length belong together: an open hat has fallen to about 2.6% at 0.55 s, a closed
    // one to about 0.4% at 0.12 s. A longer decay needs a longer n as well.
    const double decay = open ? 0.15 : 0.022;
    const std::int64_t n = b.FrameAt(open ? 0.55 : 0.12);
    engine::NoiseSource noise(seed);
    float pl, pr;
    SoundBuffer::PanGains(pan, pl, pr);
    Metal metal(rate);
    Biquad hp(Biquad::Type::HighPass, rate, 7000, 0.8);
    Biquad sheen(Biquad::Type::Peak, rate, 10500, 1.0, 4);
    for (std::int64_t i = 0; i < n; ++i) {
        const double tau = double(i) / rate;
        const double x = 0.6 * noise.White() + 0.5 * metal.Next();
        const double y = sheen.Process(hp.Process(float(x))) * std::exp(-tau / decay);
        const double tail = i > n - 200 ? double(n - i) / 200.0 : 1.0;
        const float v = float(y * tail * gain);
        b.Add(start + i, v * pl, v * pr);
    }
}

void DrumKit::Crash(SoundBuffer& b, double t, float gain, std::uint32_t seed, float pan) {
    const double rate = b.rate();
    const std::int64_t start = b.FrameAt(t);
    const std::int64_t n = b.FrameAt(1.8);
    engine::NoiseSource noise(seed);
    float pl, pr;
    SoundBuffer::PanGains(pan, pl, pr);
    Metal metal(rate);
    Biquad hp(Biquad::Type::HighPass, rate, 4200, 0.7);
    Biquad body(Biquad::Type::Peak, rate, 7500, 0.8, 3);
    for (std::int64_t i = 0; i < n; ++i) {
        const double tau = double(i) / rate;
        const double x = 0.75 * noise.White() + 0.35 * metal.Next();
        const double env = std::min(1.0, tau / 0.002) * std::exp(-tau / 0.55);
        const double tail = i > n - 400 ? double(n - i) / 400.0 : 1.0;
        const float v = float(body.Process(hp.Process(float(x))) * env * tail * gain);
        b.Add(start + i, v * pl, v * pr);
    }
}

}  // namespace game
