/*
 * Keeps a value within a range and places the fill and handle anchors to match. A press or drag
 * goes to FollowPointer, which maps the screen position into the track's space, turns it into a
 * fraction and hands it to SetNormalizedValue; SetValue then clamps it, updates the rects and
 * reports a change. UpdateVisual sets the anchors again, so range or direction fields changed
 * directly also show.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Slider::Clamp(float v) const {
    // minValue may be the larger one, so the bounds are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    // Uses the clamped value, not the stored one. If 8 is stored and maxValue drops to 5,
    // SetValue(5) raises no event.
    const float before = value();
    value_ = Clamp(v);
    UpdateRects();
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateRects();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue, maxValue, n));
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

void Slider::FollowPointer(const PointerEventData& data) {
    const Transform* track = transform();
    if (RectTransform* h = handleRect.get(); h && h->transform()->parent())
        track = h->transform()->parent();
    else if (RectTransform* f = fillRect.get(); f && f->transform()->parent())
        track = f->transform()->parent();
    int w = 0, h = 0;
    UiSystem::ScreenSize(gameObject()->world(), w, h);
    UiNode node;
    Affine2 inverse;
    // Without a layout or an invertible map to the screen the pointer has no place on the track,
    // so the value is left alone.
    if (!ui_layout::Resolve(*track, w, h, node) || !node.toScreen.Inverse(inverse)) return;
    const Vector2 p = inverse.Apply(data.position);
    const UiRect& r = node.rect;
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            // Measured from the right edge: on a track from -100 to 100, a pointer at 50 gives 50
            // / 200 = 0.25.
            t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
            break;
    }
    // A pointer dragged past either end holds the value at that end.
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::UpdateRects() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* f = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // References to the anchors along the sliding axis. At 0.3 the fill spans 0 to 0.3, or 0.7
        // to 1 when reversed.
        float& lo = horizontal ? mn.x : mn.y;
        float& hi = horizontal ? mx.x : mx.y;
        if (reversed)
            lo = 1 - n;
        else
            hi = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        const float at = reversed ? 1 - n : n;
        // Both anchors meet on the sliding axis, so sizeDelta alone sets the handle's length
        // there; across it they span the track.
        h->anchorMin = horizontal ? Vector2(at, 0) : Vector2(0, at);
        h->anchorMax = horizontal ? Vector2(at, 1) : Vector2(1, at);
    }
}

void Slider::UpdateVisual() {
    Selectable::UpdateVisual();
    UpdateRects();
}

}  // namespace engine
