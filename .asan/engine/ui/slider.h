#pragma once
// A value between minValue and maxValue set by dragging along the widget or by code. With
// wholeNumbers the value snaps to integers. The fill rect's anchors and the handle's anchors
// follow the value; the drag runs along the handle's parent (the slide area), or the fill's
// parent, or the slider itself.
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    // The value, clamped to the range (and rounded with wholeNumbers) as it is now set.
    float value() const { return Clamp(value_); }
    // Sets the value (clamped and rounded); onValueChanged runs when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    unsigned handledEvents() const override { return Selectable::handledEvents() | kDragEvent; }
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void UpdateVisual() override;

  private:
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& data);
    void UpdateRects();
    float value_ = 0;
};

}  // namespace engine
