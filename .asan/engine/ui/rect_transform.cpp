/*
 * Converts between the stored anchors, pivot and size and the rect's corner offsets, and reports
 * where the rect ends up on screen. Layout results are not kept: each query resolves the object
 * again through ResolveSelf with the current screen size. When that fails, the queries fall back
 * to default or zero values.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
bool ResolveSelf(const RectTransform& rt, UiNode& out) {
    int w = 0, h = 0;
    UiSystem::ScreenSize(rt.gameObject()->world(), w, h);
    return ui_layout::Resolve(*rt.transform(), w, h, out);
}
}  // namespace

Vector2 RectTransform::offsetMin() const {
    // With pivot (0.5, 0.5), size (100, 40) and position (10, 0) this gives (-40, -20), and
    // offsetMax gives (60, 20).
    return anchoredPosition - Vector2(sizeDelta.x * pivot.x, sizeDelta.y * pivot.y);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2(sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y));
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    // Moves one corner and leaves offsetMax as it was. Raising the left offset by 20 on a rect 100
    // wide with a centred pivot makes the width 80 and moves the position by 10.
    sizeDelta -= offset;
    anchoredPosition += Vector2(offset.x * (1 - pivot.x), offset.y * (1 - pivot.y));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    // The mirror of SetOffsetMin: the size grows by the offset and the pivot takes its share, so
    // offsetMin stays put.
    sizeDelta += offset;
    anchoredPosition += Vector2(offset.x * pivot.x, offset.y * pivot.y);
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    // Offsets point right and up, so the right and top margins are negated to go inwards. Margins
    // of 10 left and right give a size delta of -20, or 180 units in a 200-unit parent.
    SetAnchors({0, 0}, {1, 1}, {left, bottom}, {-right, -top});
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max, Vector2 offsetMinValue,
                               Vector2 offsetMaxValue) {
    anchorMin = min;
    anchorMax = max;
    // With the anchors set, the offsets fix the size and the pivot's place.
    sizeDelta = offsetMaxValue - offsetMinValue;
    anchoredPosition = offsetMinValue + Vector2(sizeDelta.x * pivot.x, sizeDelta.y * pivot.y);
}

UiRect RectTransform::rect() const {
    UiNode n;
    return ResolveSelf(*this, n) ? n.rect : UiRect{};
}

Affine2 RectTransform::localToScreen() const {
    UiNode n;
    return ResolveSelf(*this, n) ? n.toScreen : Affine2{};
}

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    UiNode n;
    if (!ResolveSelf(*this, n)) {
        for (int i = 0; i < 4; ++i)
            corners[i] = Vector2::zero();
        return;
    }
    const UiRect& r = n.rect;
    corners[0] = n.toScreen.Apply({r.x, r.y});
    corners[1] = n.toScreen.Apply({r.x, r.yMax()});
    corners[2] = n.toScreen.Apply({r.xMax(), r.yMax()});
    corners[3] = n.toScreen.Apply({r.xMax(), r.y});
}

UiRect RectTransform::screenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    // Rotation can make any corner the outermost one, so all four are compared.
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return UiRect::MinMax(lo, hi);
}

Canvas* RectTransform::rootCanvas() const {
    return ui_layout::RootCanvasOf(*transform());
}

}  // namespace engine
