#pragma once
// Seeded noise for synthesis. The generator (xorshift32) and the conversions are written out
// here rather than taken from <random>, whose distributions differ between standard libraries:
// a seed gives the same sound on every platform.
#include <cstdint>

namespace engine {

class NoiseSource {
  public:
    explicit NoiseSource(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed) {
        // Spread small seeds over the state so that seeds 1, 2, 3 give unrelated sequences.
        std::uint32_t s = seed * 0x9E3779B9u + 0x7F4A7C15u;
        s ^= s >> 16;
        s *= 0x85EBCA6Bu;
        s ^= s >> 13;
        state_ = s ? s : 0x6D2B79F5u;
    }
    std::uint32_t NextBits() {
        std::uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): white noise.
    float White() { return Uniform() * 2.0f - 1.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // Roughly normal (sum of four uniforms), mean 0, standard deviation about 1.
    float Gaussian() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0f) * 1.7320508f; }

  private:
    std::uint32_t state_ = 1;
};

}  // namespace engine
