/*
 * Implements the damped spring step and the sRGB curves declared in the header. SmoothDamp keeps
 * no state of its own, so the caller must pass the same velocity variable on every call.
 */
#include "engine/math/mathf.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Game Programming Gems 4, ch. 1.10: an approximation of a critically damped spring.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer: from 0 towards 10 with smoothTime 1 and maxSpeed
    // 2, change goes from -10 to -2 and the working target becomes 2.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output was just set to originalTo, so this leaves the velocity at zero.
        velocity = (output - originalTo) / Max(deltaTime, 1e-6f);
    }
    return output;
}

float LinearToGammaSpace(float v) {
    if (v <= 0.0f) return 0.0f;
    if (v <= 0.0031308f) return 12.92f * v;
    if (v < 1.0f) return 1.055f * std::pow(v, 0.4166667f) - 0.055f;
    // Values above 1 follow a plain power curve, which also gives 1 at 1.
    return std::pow(v, 0.45454545f);
}

float GammaToLinearSpace(float v) {
    if (v <= 0.04045f) return v / 12.92f;
    if (v < 1.0f) return std::pow((v + 0.055f) / 1.055f, 2.4f);
    return std::pow(v, 2.2f);
}

}  // namespace engine::Mathf
