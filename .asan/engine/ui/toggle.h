#pragma once
// An on/off switch: a click flips isOn and runs onValueChanged; `graphic` (the checkmark) is
// shown while on.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
  public:
    Ref<Graphic> checkmark;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    unsigned handledEvents() const override {
        return Selectable::handledEvents() | kPointerClickEvent;
    }
    void OnPointerClick(PointerEventData& data) override;
    void UpdateVisual() override;

  private:
    bool isOn_ = true;
};

}  // namespace engine
