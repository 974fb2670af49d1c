/*
 * Turns an image widget into coloured, optionally textured quads and triangles for the draw list.
 * Populate picks a path by `type`: one quad, a grid of up to nine quads, or a partial fill, where
 * the radial method is passed on to a triangle fan. Aspect fitting happens before the simple and
 * filled paths, so their fill is measured on the fitted rect, while slicing uses the full rect.
 * With no sprite the same paths run with a null texture and 0..1 coordinates, which gives a plain
 * colour.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {
constexpr float kTwoPi = 2.0f * Mathf::PI;

// Maps a point of the rect to the matching texture coordinate, so a cut-down shape shows the part
// of the picture it covers. A rect with zero width or height uses uv0 on that axis instead of
// dividing by zero.
Vector2 UvAt(const UiRect& r, Vector2 p, Vector2 uv0, Vector2 uv1) {
    const float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v};
}

// Where the ray from the rect's centre at `angle` leaves the rect.
Vector2 EdgePoint(const UiRect& r, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The nearer of the vertical and horizontal edges wins. In a 200x100 rect at 45 degrees the
    // side is 141 away and the top 71, so the ray leaves through the top at (50, 50) from the
    // centre. A near-zero component is skipped to avoid the division; both can't be near zero, so
    // t ends up finite.
    float t = Mathf::Infinity;
    if (std::fabs(dx) > 1e-6f) t = hw / std::fabs(dx);
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return r.center() + Vector2(dx, dy) * t;
}
}  // namespace

void UiImage::SetNativeSize() {
    if (!sprite) return;
    // sizeDelta is added to the span between the anchors, so the rect matches the sprite exactly
    // only when the anchors coincide.
    if (RectTransform* rt = rectTransform()) rt->sizeDelta = sprite->size();
}

UiRect UiImage::FittedRect(const UiRect& rect) const {
    if (!preserveAspect || !sprite || sprite->size().y <= 0 || rect.height <= 0) return rect;
    const float aspect = sprite->size().x / sprite->size().y;
    UiRect r = rect;
    // A rect wider than the sprite keeps its height and is narrowed, otherwise it keeps its width
    // and is lowered. A 200x100 sprite in a 100x100 rect becomes 100x50, moved up by 25 to stay
    // centred.
    if (rect.width / rect.height > aspect) {
        r.width = rect.height * aspect;
        r.x = rect.center().x - r.width * 0.5f;
    } else {
        r.height = rect.width / aspect;
        r.y = rect.center().y - r.height * 0.5f;
    }
    return r;
}

void UiImage::Populate(UiDrawList& out, const UiRect& rect) {
    // The quads below carry only a raw texture pointer, so the owning pointer goes to the list
    // first.
    if (sprite) out.Keep(sprite->texture);
    const Color c = drawColor();
    switch (type) {
        case Type::Simple: {
            const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
            out.AddQuad(FittedRect(rect), c, tex, sprite ? sprite->uvMin() : Vector2(0, 0),
                        sprite ? sprite->uvMax() : Vector2(1, 1));
            break;
        }
        case Type::Sliced:
            PopulateSliced(out, rect, c);
            break;
        case Type::Filled:
            PopulateFilled(out, FittedRect(rect), c);
            break;
    }
}

void UiImage::PopulateSliced(UiDrawList& out, const UiRect& rect, Color color) {
    const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
    const Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0, 0);
    const Vector2 uv1 = sprite ? sprite->uvMax() : Vector2(1, 1);
    const SpriteBorder b = sprite ? sprite->border : SpriteBorder{};
    // With no borders there is nothing to hold fixed, so one stretched quad is enough; fillCenter
    // has no effect here.
    if (!tex || (b.left <= 0 && b.right <= 0 && b.top <= 0 && b.bottom <= 0)) {
        out.AddQuad(rect, color, tex, uv0, uv1);
        return;
    }
    const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    float l = b.left / ppu, r = b.right / ppu, bt = b.bottom / ppu, t = b.top / ppu;
    // Borders wider than the rect shrink together so the corners still meet.
    if (l + r > rect.width && l + r > 0) {
        // Borders of 20 and 20 in a rect 30 wide are scaled by 0.75 to 15 each, which leaves a
        // middle column of zero width that the loop skips.
        const float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bt + t > rect.height && bt + t > 0) {
        const float k = rect.height / (bt + t);
        bt *= k;
        t *= k;
    }
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bt, rect.yMax() - t, rect.yMax()};
    // Texture cuts use the unscaled borders: shrinking a corner on screen squeezes the same texels
    // and doesn't crop them.
    const float us[4] = {uv0.x, uv0.x + b.left / tw, uv1.x - b.right / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + b.bottom / th, uv1.y - b.top / th, uv1.y};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            const UiRect cell = UiRect::MinMax({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]});
            if (cell.width <= 0 || cell.height <= 0) continue;
            out.AddQuad(cell, color, tex, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]});
        }
}

void UiImage::PopulateFilled(UiDrawList& out, const UiRect& rect, Color color) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
    const Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0, 0);
    const Vector2 uv1 = sprite ? sprite->uvMax() : Vector2(1, 1);
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(out, rect, color, amount);
        return;
    }
    UiRect r = rect;
    if (fillMethod == FillMethod::Horizontal) {
        r.width *= amount;
        // At 0.25 of a 200-wide rect, Right gives a 50-wide strip starting 150 in, and UvAt then
        // yields the last quarter of the picture. The picture is revealed, not squashed.
        if (fillOrigin == Right) r.x = rect.xMax() - r.width;
    } else {
        r.height *= amount;
        if (fillOrigin == Top) r.y = rect.yMax() - r.height;
    }
    out.AddQuad(r, color, tex, UvAt(rect, r.min(), uv0, uv1), UvAt(rect, r.max(), uv0, uv1));
}

void UiImage::PopulateRadial(UiDrawList& out, const UiRect& rect, Color color, float amount) {
    const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
    const Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0, 0);
    const Vector2 uv1 = sprite ? sprite->uvMax() : Vector2(1, 1);
    if (amount >= 1) {
        out.AddQuad(rect, color, tex, uv0, uv1);
        return;
    }
    static constexpr float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
    // Indexed by Origin360: bottom, right, top, left. fillOrigin is a plain public int, so the
    // clamp keeps the index inside the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;  // clockwise on screen turns angles down
    const float sweep = amount * kTwoPi;

    // The filled wedge meets the rect's outline along straight edges between the corners it
    // passes, so a fan through the start point, those corners and the end point is exact.
    const float alpha = std::atan2(rect.height, rect.width);
    const float corners[4] = {alpha, Mathf::PI - alpha, -Mathf::PI + alpha, -alpha};
    float rel[4];
    int n = 0;
    for (float phi : corners) {
        // The corner's distance from the start, measured in the fill direction and wrapped to 0..2
        // pi. From the top, clockwise, on a square at 0.25, the top-right corner is 45 degrees
        // along and lies inside the 90-degree sweep; the others are at 135, 225 and 315 and are
        // dropped. A corner right at the start is dropped too, as the start point already covers
        // it.
        float d = std::fmod((phi - start) * dir, kTwoPi);
        if (d < 0) d += kTwoPi;
        if (!(d > 1e-6f && d < sweep)) continue;
        int j = n++;  // insertion keeps them in sweep order
        for (; j > 0 && rel[j - 1] > d; --j)
            rel[j] = rel[j - 1];
        rel[j] = d;
    }
    // Room for the start, at most four corners and the end.
    Vector2 pts[6];
    int count = 0;
    pts[count++] = EdgePoint(rect, start);
    for (int i = 0; i < n; ++i)
        pts[count++] = EdgePoint(rect, start + dir * rel[i]);
    pts[count++] = EdgePoint(rect, start + dir * sweep);
    const Vector2 c = rect.center();
    const UiVertex centre{c, UvAt(rect, c, uv0, uv1)};
    for (int i = 0; i + 1 < count; ++i) {
        const UiVertex a{pts[i], UvAt(rect, pts[i], uv0, uv1)};
        const UiVertex b{pts[i + 1], UvAt(rect, pts[i + 1], uv0, uv1)};
        out.AddTriangle(centre, a, b, color, tex);
    }
}

}  // namespace engine
