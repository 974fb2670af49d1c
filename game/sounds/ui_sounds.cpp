/*
 * Synthesises each interface sound sample by sample and returns it as a finished buffer. Every
 * builder takes a mono buffer of fixed length, adds its tones, noise or borrowed bell and pluck
 * voices, and scales the peak as its last step. Gains inside a builder therefore only set the
 * balance between its layers, while the number given to NormalizePeak sets the level. Fades and
 * trims come before that scaling, so the peak is measured on what is really heard.
 */
#include "game/sounds/ui_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/biquad.h"
#include "engine/audio/synth/noise_source.h"
#include "engine/audio/synth/oscillator.h"
#include "game/sounds/synth_voices.h"

namespace game {
namespace {
constexpr double kTwoPi = 6.28318530717958647692;
using engine::Biquad;
using engine::Oscillator;

// A beep: mostly sine with some square for presence, clean attack and release.
void Beep(SoundBuffer& b, double hz, double dur, double decay, float gain) {
    const double rate = b.rate();
    Oscillator sq(Oscillator::Shape::Square, rate);
    sq.SetFrequency(hz);
    // Cuts the square's upper harmonics: at 880 Hz the third, 2640 Hz, still passes, while the
    // fifth, 4400 Hz, is already above the corner.
    Biquad soft(Biquad::Type::LowPass, rate, 3500, 0.7);
    const std::int64_t n = b.FrameAt(dur);
    for (std::int64_t i = 0; i < n; ++i) {
        const double tau = double(i) / rate;
        const double x = 0.75 * std::sin(kTwoPi * hz * tau) + 0.25 * soft.Process(sq.Next());
        // A 3 ms rise, a 20 ms fall that ends at dur, and an optional decay. With dur 0.16 the
        // fall starts at 0.14 and is at half by 0.15. A decay of 0 means a level tone and also
        // keeps the division out.
        const double env = std::min(1.0, tau / 0.003) * std::min(1.0, (dur - tau) / 0.02) *
                           (decay > 0 ? std::exp(-tau / decay) : 1.0);
        b.Add(i, float(x * env * gain));
    }
}

}  // namespace

SoundBuffer UiSounds::Click(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.05, false);
    engine::NoiseSource noise(11);
    Biquad hp(Biquad::Type::HighPass, sampleRate, 2500, 0.7);
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / sampleRate;
        // Each layer dies faster than the one before. After 6 ms the low sine is down to about
        // 0.29, the upper one to 0.05 and the noise to 0.003, so the noise only marks the strike.
        const double y = 0.8 * std::sin(kTwoPi * 1900 * tau) * std::exp(-tau / 0.006) +
                         0.35 * std::sin(kTwoPi * 3150 * tau) * std::exp(-tau / 0.003) +
                         0.5 * hp.Process(noise.White()) * std::exp(-tau / 0.0012);
        b.Add(i, float(y));
    }
    // The sines start at zero but the noise does not, hence this very short rise.
    b.FadeIn(0.0003);
    b.FadeOut(0.005);
    b.NormalizePeak(0.45f);
    return b;
}

SoundBuffer UiSounds::Achievement(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 3.0, false);
    // A rising C major arpeggio into a ringing chord, with a little sparkle on top.
    const double arp[4] = {72, 76, 79, 84};
    // Notes start every 70 ms, the last at 0.21 s, each doubled by a bell an octave up; the chord
    // follows at 0.3 s.
    for (int i = 0; i < 4; ++i) {
        SynthVoices::Pluck(b, 0.07 * i, 0.09, arp[i], 0.35f, 0);
        SynthVoices::Bell(b, 0.07 * i, arp[i] + 12, 0.35f, 0, 0.5);
    }
    for (double note : {84.0, 88.0, 91.0})
        SynthVoices::Bell(b, 0.3, note, 0.45f, 0, 1.0);
    SynthVoices::Pluck(b, 0.3, 0.5, 72, 0.3f, 0);
    engine::NoiseSource rnd(23);
    const double sparkle[5] = {96, 100, 103, 105, 108};
    for (int i = 0; i < 7; ++i) {
        // Time and note come from the same generator in turn, so swapping these draws changes the
        // whole pattern.
        const double t = 0.34 + 0.09 * i + 0.03 * rnd.Uniform();
        SynthVoices::Bell(b, t, sparkle[rnd.NextBits() % 5], 0.12f, 0, 0.35);
    }
    // Trimming moves the end of the buffer, so the fade has to come after it.
    b.TrimTail(0.001f, 0.02);
    b.FadeOut(0.1);
    b.NormalizePeak(0.6f);
    return b;
}

SoundBuffer UiSounds::Spray(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.45, false);
    // Hissing noise, band-passed high, with the can's quick rise and a short tail off.
    engine::NoiseSource noise(31);
    Biquad band(Biquad::Type::BandPass, sampleRate, 6500, 0.9);
    Biquad air(Biquad::Type::HighPass, sampleRate, 3000, 0.7);
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / sampleRate;
        // The 0.45 must match the buffer length above: the fall covers the last 0.12 s, from 0.33
        // s on, and needs no separate fade.
        const double env = std::min(1.0, tau / 0.03) * std::min(1.0, (0.45 - tau) / 0.12);
        // Drawn once, so both filters shape the same noise.
        const double x = noise.White();
        b.Add(i, float((0.7 * band.Process(x) + 0.3 * air.Process(x)) * env));
    }
    b.NormalizePeak(0.4f);
    return b;
}

SoundBuffer UiSounds::Coin(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.5, false);
    // The classic two-note pick-up, B5 then E6, with a faint glint above.
    const double rate = sampleRate;
    Oscillator sq(Oscillator::Shape::Square, rate);
    Biquad soft(Biquad::Type::LowPass, rate, 5000, 0.7);
    const double split = 0.07;
    double phase = 0;  // carried across the change of note, which would click otherwise
    for (std::int64_t i = 0; i < b.frames(); ++i) {
        const double tau = double(i) / rate;
        const double hz = SynthVoices::MidiHz(tau < split ? 83 : 88);
        sq.SetFrequency(hz);
        // Counted in cycles. Using hz * tau instead would jump at 0.07 s from about 69.14 cycles
        // to 92.30, a different point of the wave.
        phase += hz / rate;
        const double x = 0.45 * soft.Process(sq.Next()) + 0.55 * std::sin(kTwoPi * phase);
        // Both branches are 1 at the split, so the level does not jump there. By the end the decay
        // has reached about 0.05, which FadeOut takes to zero.
        const double env =
            tau < split ? std::min(1.0, tau / 0.002) : std::exp(-(tau - split) / 0.14);
        b.Add(i, float(x * env));
    }
    SynthVoices::Bell(b, split, 100, 0.12f, 0, 0.25);
    b.FadeOut(0.03);
    b.NormalizePeak(0.5f);
    return b;
}

SoundBuffer UiSounds::Checkpoint(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 1.8, false);
    // Two bright bells a fourth apart, the second answering the first.
    SynthVoices::Bell(b, 0.0, 88, 0.8f, 0, 0.9);
    SynthVoices::Bell(b, 0.12, 93, 0.9f, 0, 1.1);
    // An octave under the second bell and struck with it.
    SynthVoices::Pluck(b, 0.12, 0.25, 81, 0.25f, 0);
    b.TrimTail(0.0005f, 0.02);
    b.FadeOut(0.05);
    b.NormalizePeak(0.55f);
    return b;
}

SoundBuffer UiSounds::CountdownBeep(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.16, false);
    // Decay 0 holds the tone level between its rise and fall.
    Beep(b, 880, 0.16, 0, 1.0f);
    b.NormalizePeak(0.45f);
    return b;
}

SoundBuffer UiSounds::CountdownGo(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 1, 0.55, false);
    Beep(b, 1760, 0.55, 0.3, 0.8f);
    Beep(b, 880, 0.55, 0.25, 0.35f);  // an octave below for body
    b.NormalizePeak(0.5f);
    return b;
}

}  // namespace game
