#pragma once
// The 2D layout of an interface object, next to its Transform: anchors (fractions of the
// parent's rect, min and max), a pivot (fraction of its own rect), the pivot's position from
// the anchor point and the size beyond the anchors' span. The canvas computes the rect from the
// parent down every time it is needed, so a change shows at once and nothing goes stale.
//
// The object's Transform contributes only its local rotation and scale, applied around the
// pivot (an animated pop-up or a turning gauge needle); its position is not used.
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/affine2.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Corners of the rect relative to the anchor corners (the engine's offsetMin/offsetMax).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Anchors, pivot and position at one point of the parent: `anchor` (0..1 each way) is both
    // the anchor and the pivot, so Place({1, 0}, {-20, 20}, {120, 60}) is a 120x60 rect 20
    // units in from the bottom-right corner.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Explicit anchors with the rect's corners at the anchor corners plus offsets.
    void SetAnchors(Vector2 min, Vector2 max, Vector2 offsetMinValue = {0, 0},
                    Vector2 offsetMaxValue = {0, 0});

    // Layout results for the current screen; an object under no canvas reports an empty rect.
    // The rect in canvas units around the pivot (x, y are -pivot * size).
    UiRect rect() const;
    // The map from this rect's space to screen pixels (origin bottom-left).
    Affine2 localToScreen() const;
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 corners[4]) const;
    // The screen-pixel bounding box of the corners.
    UiRect screenRect() const;
    // The outermost canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;
};

}  // namespace engine
