#pragma once
// Antialiased drawing into a texture's pixels, for pictures made in code (panels, icons,
// flags, gauges). Coordinates are texture pixels with the origin at the bottom-left corner;
// pixel (x, y) covers [x, x+1) x [y, y+1). Each shape is blended over what is there. Call
// the texture's Apply() when done.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class TexturePainter {
  public:
    explicit TexturePainter(Texture2D& texture) : tex_(texture) {}

    int width() const { return tex_.width(); }
    int height() const { return tex_.height(); }

    void Clear(Color c) { tex_.Fill(c); }
    void FillRect(const UiRect& r, Color c);
    void FillRoundedRect(const UiRect& r, float radius, Color c);
    void StrokeRoundedRect(const UiRect& r, float radius, float lineWidth, Color c);
    void FillCircle(Vector2 centre, float radius, Color c);
    void StrokeCircle(Vector2 centre, float radius, float lineWidth, Color c);
    // A wedge of a ring between two angles (degrees, counter-clockwise from +X).
    void FillArc(Vector2 centre, float innerRadius, float outerRadius, float fromDeg, float toDeg,
                 Color c);
    // A segment with round ends.
    void Line(Vector2 a, Vector2 b, float lineWidth, Color c);
    // Any simple polygon (even-odd rule), supersampled.
    void FillPolygon(const std::vector<Vector2>& points, Color c);
    void FillVerticalGradient(const UiRect& r, Color bottom, Color top);
    // Makes a disc transparent (holes in icons).
    void EraseCircle(Vector2 centre, float radius);

  private:
    // Blends `c` with `coverage` (0..1) over pixel (x, y).
    void Blend(int x, int y, Color c, float coverage);
    // Fills by a signed distance (pixels, negative inside) evaluated at pixel centres.
    template <class Distance>
    void FillDistance(const UiRect& bounds, Color c, Distance distance);

    Texture2D& tex_;
};

}  // namespace engine
