/*
 * Turns shapes into per-pixel coverage and mixes a colour into the texture by that amount.
 * Rectangles, circles, arcs and lines describe themselves as a signed distance that FillDistance
 * evaluates at pixel centres, while polygons count sample points inside the outline. These paths
 * and the gradient end in Blend, which reads the pixel already there, so the order of calls
 * decides what lies on top. EraseCircle bypasses Blend and lowers the stored alpha directly.
 */
#include "engine/ui/texture_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {
// The rectangle is shrunk by the radius, the distance to that inner box is taken, and the radius
// is subtracted to round the corners. For a 10 by 6 box with radius 2, the centre gives qx = -3
// and qy = -1, so the result is -1 - 2 = -3, the depth below the nearest edge.
float RoundedBoxDistance(Vector2 p, const UiRect& r, float radius) {
    // A radius above half the shorter side would make the inner box negative, so a large value
    // ends as a capsule shape instead.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const Vector2 c = r.center();
    const float qx = std::fabs(p.x - c.x) - (r.width * 0.5f - radius);
    const float qy = std::fabs(p.y - c.y) - (r.height * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // One of the two terms is zero: outside the inner box the hypotenuse counts, inside it the
    // larger (least negative) axis does.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = Vector2::Dot(ab, ab);
    // Clamping t keeps the nearest point between the ends, which gives lines their round caps.
    // When a equals b the length is zero, and t = 0 measures from that single point instead of
    // dividing by zero.
    const float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0;
    return Vector2::Distance(p, a + ab * t);
}
}  // namespace

// Source-over blending with colours that are not premultiplied by alpha. Pixels off the texture
// are ignored, so callers may pass any coordinates.
void TexturePainter::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= tex_.width() || y >= tex_.height() || coverage <= 0) return;
    const float a = c.a * std::min(coverage, 1.0f);
    const Color d = tex_.GetPixel(x, y);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        // Keep the colour in fully clear pixels so filtering at edges does not darken them.
        tex_.SetPixel(x, y, {c.r, c.g, c.b, 0});
        return;
    }
    // Each channel is weighted by its alpha and divided by the resulting alpha. Half-opaque paint
    // on a half-opaque pixel gives outA = 0.5 + 0.5 * 0.5 = 0.75, so the new colour weighs 0.5 /
    // 0.75, or two thirds.
    const auto mix = [&](float s, float dst) { return (s * a + dst * d.a * (1 - a)) / outA; };
    tex_.SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

template <class Distance>
void TexturePainter::FillDistance(const UiRect& bounds, Color c, Distance distance) {
    // One extra pixel on each side takes in the soft edge, which reaches half a pixel past the
    // outline. The limits are then cut to the texture, and x1 and y1 are inclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - 1)));
    const int x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(bounds.xMax() + 1)));
    const int y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(bounds.yMax() + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d =
                distance(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // The edge is a ramp one pixel wide: d = -0.5 gives full coverage, 0 gives half and
            // 0.5 gives none.
            Blend(x, y, c, Mathf::Clamp01(0.5f - d));
        }
}

void TexturePainter::FillRect(const UiRect& r, Color c) {
    // With radius 0, edges on whole pixel coordinates stay sharp, since the nearest centres lie
    // exactly half a pixel to either side.
    FillRoundedRect(r, 0, c);
}

void TexturePainter::FillRoundedRect(const UiRect& r, float radius, Color c) {
    FillDistance(r, c, [&](Vector2 p) { return RoundedBoxDistance(p, r, radius); });
}

void TexturePainter::StrokeRoundedRect(const UiRect& r, float radius, float lineWidth, Color c) {
    // A band of the given width just inside the outline.
    FillDistance(r, c, [&](Vector2 p) {
        const float d = RoundedBoxDistance(p, r, radius);
        // Folding the distance around the middle of the band makes both of its borders zero. With
        // lineWidth 4, d = 0 and d = -4 both give 0, and d = -2 gives -2.
        return std::fabs(d + lineWidth * 0.5f) - lineWidth * 0.5f;
    });
}

void TexturePainter::FillCircle(Vector2 centre, float radius, Color c) {
    const UiRect b(centre.x - radius, centre.y - radius, radius * 2, radius * 2);
    FillDistance(b, c, [&](Vector2 p) { return Vector2::Distance(p, centre) - radius; });
}

void TexturePainter::StrokeCircle(Vector2 centre, float radius, float lineWidth, Color c) {
    // The band is centred on the radius, unlike the rounded rectangle's stroke, so the bounds must
    // grow by half the line width. Radius 10 with width 4 covers 8 to 12.
    const float outer = radius + lineWidth * 0.5f;
    const UiRect b(centre.x - outer, centre.y - outer, outer * 2, outer * 2);
    FillDistance(b, c, [&](Vector2 p) {
        return std::fabs(Vector2::Distance(p, centre) - radius) - lineWidth * 0.5f;
    });
}

// Intersects a ring with an angular wedge by taking the larger of two distances. toDeg must not be
// below fromDeg; a wedge across the +X axis is written as, for example, 350 to 370.
void TexturePainter::FillArc(Vector2 centre, float innerRadius, float outerRadius, float fromDeg,
                             float toDeg, Color c) {
    const UiRect b(centre.x - outerRadius, centre.y - outerRadius, outerRadius * 2,
                   outerRadius * 2);
    const float mid = (innerRadius + outerRadius) * 0.5f, half = (outerRadius - innerRadius) * 0.5f;
    const float from = fromDeg * Mathf::Deg2Rad, to = toDeg * Mathf::Deg2Rad;
    FillDistance(b, c, [&](Vector2 p) {
        const Vector2 v = p - centre;
        const float radial = std::fabs(v.magnitude() - mid) - half;
        float a = std::atan2(v.y, v.x);
        // atan2 returns -PI to PI, so the angle is moved into the full turn that starts at from.
        // In a wedge from 350 to 370 degrees, a point at 5 degrees becomes 365 and tests as
        // inside.
        while (a < from)
            a += 2 * Mathf::PI;
        while (a > from + 2 * Mathf::PI)
            a -= 2 * Mathf::PI;
        // Outside the angular range, the distance to the nearer end edge.
        const float r = v.magnitude();
        // Multiplying by r turns an angle into an arc length in pixels, so the straight ends get
        // about the same edge softness at any radius.
        const float angular = a <= to ? -std::min(a - from, to - a) * r
                                      : std::min(a - to, from + 2 * Mathf::PI - a) * r;
        return std::max(radial, angular);
    });
}

void TexturePainter::Line(Vector2 a, Vector2 b, float lineWidth, Color c) {
    const float h = lineWidth * 0.5f;
    // The box grows by half the width on every side to leave room for the round ends.
    const UiRect bounds = UiRect::MinMax({std::min(a.x, b.x) - h, std::min(a.y, b.y) - h},
                                         {std::max(a.x, b.x) + h, std::max(a.y, b.y) + h});
    FillDistance(bounds, c, [&](Vector2 p) { return SegmentDistance(p, a, b) - h; });
}

void TexturePainter::FillPolygon(const std::vector<Vector2>& pts, Color c) {
    // Fewer than three points enclose no area, and an empty list would break the reads of pts[0]
    // below.
    if (pts.size() < 3) return;
    Vector2 lo = pts[0], hi = pts[0];
    for (const Vector2& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const auto inside = [&](Vector2 p) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vector2 a = pts[i], b = pts[j];
            // An edge counts when its ends lie on different sides of the horizontal through p and
            // it crosses to the right of p. The first test also guarantees that b.y - a.y is not
            // zero in the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
    constexpr int kSamples = 4;  // 4x4 per pixel
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(hi.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int n = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(
                            {static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                             static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples}))
                        ++n;
            // Coverage is the share of the 16 samples that fall inside, so 8 hits give 0.5.
            Blend(x, y, c, static_cast<float>(n) / (kSamples * kSamples));
        }
}

void TexturePainter::EraseCircle(Vector2 centre, float radius) {
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    const int x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(centre.x + radius + 1)));
    const int y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(centre.y + radius + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float cover = Mathf::Clamp01(0.5f - (Vector2::Distance(p, centre) - radius));
            Color c = tex_.GetPixel(x, y);
            // Painting with a clear colour through Blend would leave the pixel as it was, so alpha
            // is scaled down here. The colour channels stay, and a half-covered edge pixel keeps
            // half its alpha.
            c.a *= 1 - cover;
            tex_.SetPixel(x, y, c);
        }
}

// Edges are cut to whole pixels without antialiasing, and x1 and y1 are exclusive here.
void TexturePainter::FillVerticalGradient(const UiRect& r, Color bottom, Color top) {
    const int y0 = std::max(0, static_cast<int>(r.y)),
              y1 = std::min(tex_.height(), static_cast<int>(r.yMax()));
    const int x0 = std::max(0, static_cast<int>(r.x)),
              x1 = std::min(tex_.width(), static_cast<int>(r.xMax()));
    for (int y = y0; y < y1; ++y) {
        // Rows are sampled at their middle: a height of 4 gives t = 0.125, 0.375, 0.625 and 0.875.
        // A height of 1 or less uses the bottom colour alone.
        const float t = r.height > 1 ? (static_cast<float>(y - y0) + 0.5f) / r.height : 0;
        const Color c = Color::Lerp(bottom, top, t);
        for (int x = x0; x < x1; ++x)
            Blend(x, y, c, 1);
    }
}

}  // namespace engine
