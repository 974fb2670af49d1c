/*
 * Turns a filter type, frequency, Q and gain into the five coefficients that Process applies to
 * each sample. The filter's memory is left alone, so a sweep can call Set between samples without
 * a break in the signal's history.
 */
#include "engine/audio/synth/biquad.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Biquad::Set(Type type, double sampleRate, double frequency, double q, double gainDb) {
    constexpr double kPi = 3.14159265358979323846;
    // Staying below half the sample rate (23520 Hz at 48000) keeps w under pi, so sw and alpha are
    // positive.
    frequency = std::clamp(frequency, 1.0, sampleRate * 0.49);
    q = std::max(q, 0.05);
    const double w = 2 * kPi * frequency / sampleRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak:
        default: {
            // Divided by 40, not 20, because the gain at the centre is a squared: 12 dB gives a of
            // about 2 and a gain of about 4.
            const double a = std::pow(10.0, gainDb / 40);
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

}  // namespace engine
