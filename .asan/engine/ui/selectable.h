#pragma once
// The base of widgets the player operates (buttons, toggles, sliders, text fields, drop-down
// lists): an interactable flag, and a colour tint on the target graphic that shows the
// pressed and the greyed (not interactable) looks. A CanvasGroup above with interactable off
// makes the widget non-interactable too.
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{1, 1, 1, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
};

enum class SelectionState { Normal, Pressed, Selected, Disabled };

class Selectable : public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object
    ColorBlock colors;

    bool IsInteractable() const;
    bool isPressed() const { return pressCount_ > 0; }
    bool isSelected() const { return selected_; }
    SelectionState currentSelectionState() const;
    Graphic* graphic() const;

    unsigned handledEvents() const override {
        return kPointerDownEvent | kPointerUpEvent | kSelectEvent;
    }
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }
    void UpdateVisual() override;

  protected:
    Selectable() = default;
    void OnDisable() override;

  private:
    int pressCount_ = 0;  // pointers holding it: two fingers may press one widget
    bool selected_ = false;
};

}  // namespace engine
