#include "engine/audio/synth/oscillator.h"

#include <cmath>

namespace engine {
namespace {

// Correction around a unit step at phase 0, spread over one sample on either side.
double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

}  // namespace

float Oscillator::Next() {
    constexpr double kTwoPi = 6.28318530717958647692;
    const double t = phase_, dt = inc_;
    double v = 0;
    switch (shape_) {
        case Shape::Sine:
            v = std::sin(kTwoPi * t);
            break;
        case Shape::Saw:
            v = 2.0 * t - 1.0 - Blep(t, dt);
            break;
        case Shape::Square: {
            v = t < width_ ? 1.0 : -1.0;
            v += Blep(t, dt);
            double t2 = t + 1.0 - width_;
            if (t2 >= 1.0) t2 -= 1.0;
            v -= Blep(t2, dt);
            break;
        }
        case Shape::Triangle:
            // Only its slope jumps, so its harmonics fall fast enough to need no correction.
            v = 1.0 - 4.0 * std::fabs(t - 0.5);
            break;
    }
    phase_ += inc_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    if (phase_ >= 1.0 || phase_ < 0.0) phase_ -= std::floor(phase_);  // only for extreme rates
    return static_cast<float>(v);
}

}  // namespace engine
