/*
 * Counts the pointers holding a widget, passes each press, release and click on to its events, and
 * tints a graphic by that count.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void EventTrigger::OnPointerDown(PointerEventData& data) {
    ++held_;
    onPointerDown.Invoke(data);
}

void EventTrigger::OnPointerUp(PointerEventData& data) {
    // OnDisable zeroes the count, so a later release may find nothing to take off.
    if (held_ > 0) --held_;
    onPointerUp.Invoke(data);
}

void EventTrigger::OnPointerClick(PointerEventData& data) {
    onPointerClick.Invoke(data);
}

void EventTrigger::UpdateVisual() {
    Graphic* g = targetGraphic.get();
    if (!g) g = GetComponent<Graphic>();
    if (g) g->SetCanvasColor(held_ > 0 ? pressedColor : Color::white());
}

}  // namespace engine
