#pragma once
// A widget that reports raw presses: onPointerDown when a pointer goes down on it and
// onPointerUp when that pointer is released (wherever it is by then), once per pointer, so two
// fingers on two triggers are independent. Hold-to-use controls (accelerate, brake, lean) are
// built from these. While held, the target graphic shows the pressed tint.
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;

class EventTrigger : public PointerHandler {
  public:
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerClick;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};

    unsigned handledEvents() const override {
        return kPointerDownEvent | kPointerUpEvent | kPointerClickEvent;
    }
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void UpdateVisual() override;

    // Pointers holding it now.
    int heldCount() const { return held_; }

  protected:
    void OnDisable() override { held_ = 0; }

  private:
    int held_ = 0;
};

}  // namespace engine
