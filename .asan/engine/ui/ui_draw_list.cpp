/*
 * Converts quads and triangles from node space into overlay vertices, applying the current
 * transform and opacity as they are added. Calls belong between Begin and End; outside them, or
 * with a null output, drawing and Keep do nothing.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiDrawList::Begin(OverlayList* out) {
    out_ = out;
    m_ = Affine2{};
    alpha_ = 1;
    // Textures kept by the previous pass are released here and not in End, since the overlay is
    // drawn later.
    keep_.clear();
}

void UiDrawList::End() {
    out_ = nullptr;
}

float UiDrawList::pixelScale() const {
    // The determinant is the area scale, so its root is the mean length scale: 2 by 8 gives 4. The
    // absolute value allows for mirrored transforms.
    return std::sqrt(std::fabs(m_.determinant()));
}

void UiDrawList::AddQuad(const UiRect& r, Color color, const Texture2D* texture, Vector2 uvMin,
                         Vector2 uvMax) {
    if (!out_ || r.width == 0 || r.height == 0) return;
    color.a *= alpha_;
    if (color.a <= 0) return;
    const Color32 c = Color32::From(color);
    // All four corners are mapped separately, so rotation and skew carry through.
    const Vector2 p0 = m_.Apply({r.x, r.y});
    const Vector2 p1 = m_.Apply({r.xMax(), r.y});
    const Vector2 p2 = m_.Apply({r.xMax(), r.yMax()});
    const Vector2 p3 = m_.Apply({r.x, r.yMax()});
    const OverlayVertex v[6] = {
        {p0, uvMin, c}, {p1, {uvMax.x, uvMin.y}, c}, {p2, uvMax, c}, {p0, uvMin, c},
        {p2, uvMax, c}, {p3, {uvMin.x, uvMax.y}, c},
    };
    out_->AddTriangles(v, 6, texture);
}

void UiDrawList::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, Color color,
                             const Texture2D* texture) {
    if (!out_) return;
    color.a *= alpha_;
    if (color.a <= 0) return;
    const Color32 c32 = Color32::From(color);
    const OverlayVertex v[3] = {
        {m_.Apply(a.position), a.uv, c32},
        {m_.Apply(b.position), b.uv, c32},
        {m_.Apply(c.position), c.uv, c32},
    };
    out_->AddTriangles(v, 3, texture);
}

void UiDrawList::Keep(const std::shared_ptr<Texture2D>& texture) {
    if (!out_ || !texture) return;
    // Most runs of draws share a texture; a short look back avoids duplicates cheaply.
    const std::size_t n = keep_.size();
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i)
        if (keep_[i] == texture) return;
    keep_.push_back(texture);
}

}  // namespace engine
