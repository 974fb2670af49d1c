#pragma once
// One seedable generator with the engine's ranges.
#include <cstdint>
#include <random>

#include "engine/math/vector3.h"

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void InitState(std::uint32_t seed) { gen_.seed(seed); }

    // [min, max): the maximum is excluded; returns min when max <= min.
    int Range(int min, int max);
    // [min, max]: both ends included.
    float Range(float min, float max);
    // [0, 1]
    float value() { return Range(0.0f, 1.0f); }
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

    // Current world's generator.
    static Random& Shared();

  private:
    std::mt19937 gen_;
};

}  // namespace engine
