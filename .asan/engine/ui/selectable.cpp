/*
 * Derives a widget's state from its interactable flags, press count and selection, and shows it as
 * a tint. The input callbacks change only the count and the flag; UpdateVisual reads them later
 * and sets the colour.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget itself, so a CanvasGroup on the same object counts too.
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: a held widget that becomes non-interactable looks disabled, and
    // a selected one that is held looks pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Presses on a non-interactable widget were not counted, so their release may find zero here.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    selected_ = false;
}

void Selectable::UpdateVisual() {
    Graphic* g = graphic();
    if (!g) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            g->SetCanvasColor(colors.normalColor);
            break;
        case SelectionState::Pressed:
            g->SetCanvasColor(colors.pressedColor);
            break;
        case SelectionState::Selected:
            g->SetCanvasColor(colors.selectedColor);
            break;
        case SelectionState::Disabled:
            g->SetCanvasColor(colors.disabledColor);
            break;
    }
}

}  // namespace engine
