#pragma once
// First-order smoothing filter: a gentle low-pass, or (through HighPass) the matching
// high-pass, used for tone shaping and DC removal.
#include <cmath>

namespace engine {

class OnePole {
  public:
    OnePole() = default;
    OnePole(double sampleRate, double cutoff) { SetCutoff(sampleRate, cutoff); }
    void SetCutoff(double sampleRate, double cutoff) {
        a_ = 1.0 - std::exp(-2.0 * 3.14159265358979323846 * cutoff / sampleRate);
    }
    float LowPass(float x) {
        y_ += a_ * (x - y_);
        return static_cast<float>(y_);
    }
    float HighPass(float x) { return x - LowPass(x); }
    void Reset(float value = 0) { y_ = value; }

  private:
    double a_ = 1;
    double y_ = 0;
};

}  // namespace engine
