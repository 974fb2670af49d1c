/*
 * Holds an on/off state, tells listeners when SetIsOn really changes it, and shows it through the
 * checkmark's alpha.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the handlers run, so they read the new value.
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateVisual() {
    Selectable::UpdateVisual();
    if (Graphic* g = checkmark.get()) g->SetCanvasColor({1, 1, 1, isOn_ ? 1.0f : 0.0f});
}

}  // namespace engine
