#pragma once
// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Interface nodes compose these from
// their canvas down to place rects on the screen, and invert them to test pointer hits.
#include <cmath>

#include "engine/math/vector2.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // (this * o)(p) == this(o(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // False (and `out` untouched) for a map that squashes the plane, such as a zero scale.
    bool Inverse(Affine2& out) const {
        const float det = determinant();
        if (!(std::fabs(det) > 1e-12f)) return false;
        const float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    // Only scales and translates (no rotation or shear), so rects stay rects.
    constexpr bool axisAligned() const { return b == 0 && c == 0; }
};

}  // namespace engine
