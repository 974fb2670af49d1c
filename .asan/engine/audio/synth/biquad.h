#pragma once
// Second-order IIR filter with the usual audio designs (low-pass, high-pass, band-pass,
// peaking). Coefficients can be changed between samples for sweeps; the state is double so
// low cut-offs stay stable.
namespace engine {

class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, Peak };

    Biquad() = default;
    Biquad(Type type, double sampleRate, double frequency, double q, double gainDb = 0) {
        Set(type, sampleRate, frequency, q, gainDb);
    }
    // Band-pass has unit gain at the centre frequency.
    void Set(Type type, double sampleRate, double frequency, double q, double gainDb = 0);
    float Process(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void Reset() { z1_ = z2_ = 0; }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace engine
