/*
 * Holds a colour and does component-wise arithmetic on it without clamping, so sums and
 * differences may leave the usual range. Lerp depends on that for its negative differences.
 */
#pragma once
// Colours as four floats in [0, 1]; `a` is opacity.
#include "engine/math/mathf.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0..255 components, as designers usually write colours.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // No range check: 51 gives 0.2, and 510 gives 2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Scales opacity along with the colour channels, so halving opaque white gives alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Compares with a tolerance to absorb rounding. Equality is therefore not transitive, which
    // rules it out as a basis for hashing.
    bool operator==(const Color& o) const {
        return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f &&
               Mathf::Abs(b - o.b) < 1e-5f && Mathf::Abs(a - o.a) < 1e-5f;
    }

    static Color Lerp(Color x, Color y, float t) {
        // Limits t so the result stays between x and y; t = 1.5 gives y.
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }
    // Converts the three colour channels from linear to sRGB; opacity is a plain fraction and
    // passes through unchanged.
    Color gamma() const {
        return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g),
                Mathf::LinearToGammaSpace(b), a};
    }
    Color linear() const {
        return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g),
                Mathf::GammaToLinearSpace(b), a};
    }
};

}  // namespace engine
