#pragma once
// A button: its onClick handlers run when a press and release land on it while it is
// interactable. Code can run them too (onClick.Invoke()), as if the button were clicked.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    unsigned handledEvents() const override {
        return Selectable::handledEvents() | kPointerClickEvent;
    }
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
