/*
 * Provides small stateless float helpers that the rest of the math code builds on. Repeat is the
 * base for the angle functions, which use it to find the shorter way round, and Clamp01 bounds the
 * interpolation functions.
 */
#pragma once
// Scalar helpers with the engine's conventions: angles in degrees, Lerp clamps its parameter,
// Sign(0) is 1, Repeat and PingPong wrap into [0, length].
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step at 1: adding it to 1 changes nothing.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Abs(float v) {
    return std::fabs(v);
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
// Takes radians, like Cos, and Atan2 returns them; convert with Deg2Rad and Rad2Deg.
inline float Sin(float r) {
    return std::sin(r);
}
inline float Cos(float r) {
    return std::cos(r);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Round(float v) {
    return std::nearbyint(v);
}  // halves to even, as the engine does
// 2.5 gives 2 and 3.5 gives 4. The value must fit in an int, or the cast is undefined.
inline int RoundToInt(float v) {
    return static_cast<int>(Round(v));
}
// Floors before the cast because a cast alone truncates towards zero: -1.5 must give -2, not -1.
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. Reversed ends work: from 10 to 0, the value
    // 2.5 gives 0.75.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // For t = -30 and length 360 the floor is -1, giving 330. Rounding can make a tiny negative t
    // come out as exactly length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    // With length 5, t = 7 stays 7 in the doubled range and folds back to 3.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + delta * Clamp01(t);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and rounding drift. A negative maxDelta moves away
    // from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta so the move takes the short way: 350 towards 10 by 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases in and out: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the Epsilon term keeps it above zero when
    // both values are 0.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Critically damped spring towards target; velocity is carried between calls by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// sRGB transfer functions.
float LinearToGammaSpace(float value);
float GammaToLinearSpace(float value);

}  // namespace engine::Mathf
