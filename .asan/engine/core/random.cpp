/*
 * Draws integers, floats and points in or on the unit sphere from one generator, so every draw
 * advances the same sequence.
 */
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

int Random::Range(int min, int max) {
    // Also keeps max - 1 from overflowing when max is the smallest int.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Uniform over [0, 1] inclusive: 24 bits mapped onto 0..2^24.
    std::uint32_t bits = gen_() % ((1u << 24) + 1u);
    float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

Vector3 Random::insideUnitSphere() {
    // Draws points in the enclosing cube until one falls inside the sphere, so the number of draws
    // varies.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Near-zero vectors are redrawn because their direction is unreliable.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Random& Random::Shared() {
    return World::Current().random();
}

}  // namespace engine
