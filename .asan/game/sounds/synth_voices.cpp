/*
 * Synthesises pitched notes and adds them to a caller's SoundBuffer. Each voice builds its
 * oscillators, filters and envelopes as locals, then passes a lambda to the Render helper, which
 * calls it once per frame, in order, and spreads the result over the buffer's channels. The
 * generators keep their own time and advance one sample per Next call, so a lambda must step each
 * of them exactly once per frame. Voices that take `dur` render a little longer than that, leaving
 * NoteEnvelope room for its release; Bell derives its length from `decay` instead.
 */
#include "game/sounds/synth_voices.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/damped_sine.h"
#include "engine/audio/synth/noise_source.h"
#include "engine/audio/synth/oscillator.h"

namespace game {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;
using engine::DampedSine;
using engine::ExpDecay;
using engine::Oscillator;

// Attack, sustain until `dur`, then an exponential release, cut cleanly to zero over the last
// 10 ms of the note's tail. Stepped once per sample.
class NoteEnvelope {
  public:
    // Times are in seconds and become sample counts or per-sample steps here. `release` is a time
    // constant: after that long the level has dropped to 1/e, about 37%. `tailEnd` must be the
    // length that is rendered, since the final fade is placed 10 ms before it. An attack of 0
    // gives a step of 1, reaching full level on the first sample.
    NoteEnvelope(double rate, double dur, double attack, double release, double tailEnd)
        : attackStep_(attack > 0 ? 1.0 / (attack * rate) : 1.0),
          releaseAt_(std::int64_t(dur * rate)),
          fadeAt_(std::int64_t((tailEnd - 0.01) * rate)),
          fadeStep_(1.0 / (0.01 * rate)),
          releaseFactor_(std::exp(-1.0 / (release * rate))) {}
    // The release starts from whatever level the attack reached. With an attack of 0.15 s and a
    // `dur` of 0.1 s the level climbs to about 0.67 and falls from there, so short notes stay
    // quieter but do not jump.
    double Next() {
        if (level_ < 1.0 && n_ < releaseAt_) level_ = std::min(1.0, level_ + attackStep_);
        if (n_ >= releaseAt_) level_ *= releaseFactor_;
        // The exponential release never arrives at zero, so this separate linear ramp takes the
        // remainder down and avoids a click at the end. At 44100 Hz it lasts 441 samples.
        if (n_ >= fadeAt_) fade_ = std::max(0.0, fade_ - fadeStep_);
        ++n_;
        return level_ * fade_;
    }

  private:
    double attackStep_;
    std::int64_t releaseAt_, fadeAt_;
    double fadeStep_, releaseFactor_;
    double level_ = 0, fade_ = 1;
    std::int64_t n_ = 0;
};

// Calls `sample(tau)` for every frame of a note of `length` seconds starting at `t`.
template <class F>
void Render(SoundBuffer& b, double t, double length, float pan, F&& sample) {
    const std::int64_t start = b.FrameAt(t);
    // FrameAt turns the duration into a frame count here, not a position in the buffer.
    const std::int64_t n = b.FrameAt(length);
    const double rate = b.rate();
    float l, r;
    SoundBuffer::PanGains(pan, l, r);
    // `tau` is counted from the note's own start, so vibrato delays and attacks do not depend on
    // `t`.
    for (std::int64_t i = 0; i < n; ++i) {
        const float v = sample(double(i) / rate);
        // A mono buffer takes the plain sample and ignores the pan gains.
        if (b.channels() == 1)
            b.Add(start + i, v);
        else
            b.Add(start + i, v * l, v * r);
    }
}

}  // namespace

double SynthVoices::MidiHz(double note) {
    // Twelve steps double the frequency, so note 81 gives 880 Hz. Fractional notes fall between
    // semitones.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void SynthVoices::Bass(SoundBuffer& b, double t, double dur, double note, float gain) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.2;
    Oscillator saw(Oscillator::Shape::Saw, rate), sq(Oscillator::Shape::Square, rate);
    saw.SetFrequency(f);
    // The slight detune makes the two waves drift against each other: at 110 Hz they differ by
    // 0.33 Hz, one slow beat in about three seconds.
    sq.SetFrequency(f * 1.003);
    DampedSine sub(f, rate);
    NoteEnvelope env(rate, dur, 0.004, 0.04, length);
    ExpDecay sweep(0.07, rate);
    Biquad lp;
    int count = 0;
    Render(b, t, length, 0, [&](double) {
        const double open = sweep.Next();
        // Refreshing the coefficients only on every eighth sample saves work while the cutoff
        // moves. Because `count` starts at 0, the filter is set before its first Process call. The
        // cutoff is 1720 Hz when `open` is 1 and 220 Hz when it is 0.
        if (count++ % 8 == 0) lp.Set(Biquad::Type::LowPass, rate, 220 + 1500 * open, 1.3);
        const double x = 0.55 * saw.Next() + 0.3 * sq.Next();
        // The sub sine joins after the filter, so the closing cutoff leaves the note's fundamental
        // weight alone.
        const double y = lp.Process(float(x)) + 0.45 * sub.Next();
        return float(y * env.Next() * gain);
    });
}

void SynthVoices::EPiano(SoundBuffer& b, double t, double dur, double note, float gain, float pan) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.45;
    DampedSine mod(f, rate), tine(f * 7.0, rate, 0.03, 0.06);
    // The lambda adds 0.2 to `index`, so some modulation remains after the index has died away.
    ExpDecay index(0.3, rate, 1.1), body(1.4, rate);
    NoteEnvelope env(rate, dur, 0.002, 0.09, length);
    double pc = 0;
    Render(b, t, length, pan, [&](double) {
        // Phase is kept in cycles. One subtraction is enough to wrap it as long as `f` is below
        // the sample rate, and wrapping keeps the argument of the sine small.
        pc += f / rate;
        if (pc >= 1) pc -= 1;
        // Two-operator FM: the modulator's depth dies away, leaving a rounder tone.
        double y = std::sin(kTwoPi * pc + (index.Next() + 0.2) * mod.Next());
        y += tine.Next();  // the tine's strike
        // `body` goes on fading while `env` sustains, so a held note still dies away.
        return float(y * body.Next() * env.Next() * gain);
    });
}

void SynthVoices::Pad(SoundBuffer& b, double t, double dur, double note, float gain, float pan,
                      std::uint32_t seed) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.6;
    engine::NoiseSource rnd(seed);
    Oscillator o1(Oscillator::Shape::Saw, rate), o2(Oscillator::Shape::Saw, rate),
        o3(Oscillator::Shape::Saw, rate);
    // The outer saws sit about 7 cents below and 8 cents above the centre one. The unequal offsets
    // give different beat rates, roughly 1.8 and 2.1 Hz at 440 Hz.
    o1.SetFrequency(f * 0.9958);
    o2.SetFrequency(f);
    o3.SetFrequency(f * 1.0047);
    // Start phases come from the seed, so the saws need not begin aligned. The three draws are
    // made in this order; swapping them changes the result for a given seed.
    o1.SetPhase(rnd.Uniform());
    o2.SetPhase(rnd.Uniform());
    o3.SetPhase(rnd.Uniform());
    Biquad lp(Biquad::Type::LowPass, rate, 1500, 0.6);
    NoteEnvelope env(rate, dur, 0.15, 0.25, length);
    Render(b, t, length, pan, [&](double) {
        const double x = (o1.Next() + o2.Next() + o3.Next()) / 3.0;
        return float(lp.Process(float(x)) * env.Next() * gain);
    });
}

void SynthVoices::Pluck(SoundBuffer& b, double t, double dur, double note, float gain, float pan) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.25;
    Oscillator saw(Oscillator::Shape::Saw, rate), saw2(Oscillator::Shape::Saw, rate);
    saw.SetFrequency(f);
    saw2.SetFrequency(f * 1.006);
    ExpDecay sweep(0.045, rate), body(0.25, rate);
    NoteEnvelope env(rate, dur, 0.002, 0.05, length);
    Biquad lp;
    int count = 0;
    Render(b, t, length, pan, [&](double) {
        const double open = sweep.Next();
        if (count++ % 8 == 0) lp.Set(Biquad::Type::LowPass, rate, 500 + 3800 * open, 1.1);
        const double y = lp.Process(float(0.5 * (saw.Next() + saw2.Next())));
        // The fast `body` decay shapes the pluck even when `dur` is long; `env` supplies the
        // attack and the ending.
        return float(y * body.Next() * env.Next() * gain);
    });
}

void SynthVoices::Lead(SoundBuffer& b, double t, double dur, double note, float gain, float pan) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.3;
    Oscillator pulse(Oscillator::Shape::Square, rate), saw(Oscillator::Shape::Saw, rate);
    pulse.SetPulseWidth(0.32);
    DampedSine vibrato(5.6, rate);
    ExpDecay accent(0.12, rate);
    NoteEnvelope env(rate, dur, 0.006, 0.07, length);
    Biquad lp(Biquad::Type::LowPass, rate, 3400, 0.9);
    Render(b, t, length, pan, [&](double tau) {
        // Vibrato is absent for the first 0.15 s and reaches full depth at 0.35 s. At 0.25 s the
        // depth is 0.0055, half of the maximum.
        const double depth = 0.011 * std::clamp((tau - 0.15) / 0.2, 0.0, 1.0);
        const double hz = f * (1.0 + depth * vibrato.Next());
        pulse.SetFrequency(hz);
        saw.SetFrequency(hz * 1.002);
        const double x = 0.6 * pulse.Next() + 0.35 * saw.Next();
        const double amp = (0.8 + 0.2 * accent.Next()) * env.Next();
        return float(lp.Process(float(x)) * amp * gain);
    });
}

void SynthVoices::Flute(SoundBuffer& b, double t, double dur, double note, float gain, float pan,
                        std::uint32_t seed) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.4;
    Oscillator tri(Oscillator::Shape::Triangle, rate);
    double phase = 0;
    DampedSine vibrato(5.0, rate);
    ExpDecay chiff(0.05, rate);
    engine::NoiseSource noise(seed);
    Biquad breath(Biquad::Type::BandPass, rate, f * 2.0, 2.0);
    Biquad soft(Biquad::Type::LowPass, rate, 2600, 0.7);
    NoteEnvelope env(rate, dur, 0.03, 0.12, length);
    Render(b, t, length, pan, [&](double tau) {
        const double depth = 0.008 * std::clamp((tau - 0.12) / 0.25, 0.0, 1.0);
        const double hz = f * (1.0 + depth * vibrato.Next());
        tri.SetFrequency(hz);
        // The sine accumulates phase instead of using `tau` directly, because `hz` changes from
        // sample to sample. A new pitch then only alters the increment and the wave stays
        // continuous.
        phase += hz / rate;
        if (phase >= 1) phase -= 1;
        const double x = 0.45 * tri.Next() + 0.55 * std::sin(kTwoPi * phase) +
                         0.25 * breath.Process(noise.White()) * (0.6 + 0.4 * chiff.Next());
        return float(soft.Process(float(x)) * env.Next() * gain);
    });
}

void SynthVoices::Brass(SoundBuffer& b, double t, double dur, double note, float gain, float pan) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = dur + 0.45;
    Oscillator s1(Oscillator::Shape::Saw, rate), s2(Oscillator::Shape::Saw, rate);
    DampedSine vibrato(5.2, rate);
    ExpDecay closed(0.06, rate);
    NoteEnvelope env(rate, dur, 0.03, 0.12, length);
    Biquad lp;
    int count = 0;
    Render(b, t, length, pan, [&](double tau) {
        const double depth = 0.006 * std::clamp((tau - 0.18) / 0.2, 0.0, 1.0);
        const double hz = f * (1.0 + depth * vibrato.Next());
        s1.SetFrequency(hz * 0.998);
        s2.SetFrequency(hz * 1.002);
        const double open = 1.0 - closed.Next();  // the brass "blooms" as it is blown
        // The cutoff rises as `closed` decays, from 500 Hz at `open` 0 towards 3100 Hz at 1, the
        // reverse of the sweep in Bass and Pluck.
        if (count++ % 8 == 0) lp.Set(Biquad::Type::LowPass, rate, 500 + 2600 * open, 0.9);
        const double x = 0.5 * (s1.Next() + s2.Next());
        return float(lp.Process(float(x)) * env.Next() * gain);
    });
}

void SynthVoices::Bell(SoundBuffer& b, double t, double note, float gain, float pan, double decay) {
    const double rate = b.rate(), f = MidiHz(note);
    const double length = decay * 2.5;
    // Partials of a bright bar: the octave keeps it sweet, the 2.76 and 5.4 make it metallic.
    static constexpr double kRatio[5] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static constexpr double kAmp[5] = {1.0, 0.35, 0.25, 0.12, 0.08};
    static constexpr double kDecay[5] = {1.0, 0.6, 0.3, 0.2, 0.12};
    DampedSine partial[5];
    // Partials at or above 0.45 of the sample rate are not set up, which keeps them from aliasing.
    // At 44100 Hz the limit is 19845 Hz: for note 108 (about 4186 Hz) the 4.07 partial, near 17037
    // Hz, is kept and the 5.4 one, near 22604 Hz, is left out.
    for (int k = 0; k < 5; ++k)
        if (f * kRatio[k] < rate * 0.45)
            partial[k] = DampedSine(f * kRatio[k], rate, kDecay[k] * decay * 0.45, kAmp[k]);
    const double attack = 0.0015;
    Render(b, t, length, pan, [&](double tau) {
        double y = 0;
        for (auto& p : partial)
            y += p.Next();
        // A bell has no sustain, so NoteEnvelope is not used. This edge ramps up over 1.5 ms and
        // back to zero over the last 10 ms, while the partials do their own decaying.
        const double edge =
            std::min(1.0, tau / attack) * std::clamp((length - tau) / 0.01, 0.0, 1.0);
        return float(y * edge * gain * 0.6);
    });
}

}  // namespace game
