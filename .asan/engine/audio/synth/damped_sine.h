#pragma once
// Cheap building blocks for per-sample synthesis: a sinusoid made by rotating a phasor (no
// sine call per sample), optionally dying away exponentially, and the bare exponential decay.
#include <cmath>

namespace engine {

class DampedSine {
  public:
    DampedSine() = default;
    // `decaySeconds` is the time to fall to 1/e; 0 means it never decays.
    DampedSine(double hz, double sampleRate, double decaySeconds = 0, double amplitude = 1,
               double phase = 0) {
        constexpr double kTwoPi = 6.28318530717958647692;
        const double r = decaySeconds > 0 ? std::exp(-1.0 / (decaySeconds * sampleRate)) : 1.0;
        const double w = kTwoPi * hz / sampleRate;
        cr_ = r * std::cos(w);
        ci_ = r * std::sin(w);
        re_ = amplitude * std::cos(kTwoPi * phase);
        im_ = amplitude * std::sin(kTwoPi * phase);
    }
    // The current value (sine phase), then one step on.
    float Next() {
        const double v = im_;
        const double re = re_ * cr_ - im_ * ci_;
        im_ = re_ * ci_ + im_ * cr_;
        re_ = re;
        return static_cast<float>(v);
    }

  private:
    double re_ = 0, im_ = 0, cr_ = 1, ci_ = 0;
};

class ExpDecay {
  public:
    ExpDecay() = default;
    ExpDecay(double decaySeconds, double sampleRate, double start = 1)
        : value_(start), factor_(std::exp(-1.0 / (decaySeconds * sampleRate))) {}
    float Next() {
        const double v = value_;
        value_ *= factor_;
        return static_cast<float>(v);
    }

  private:
    double value_ = 0, factor_ = 1;
};

}  // namespace engine
