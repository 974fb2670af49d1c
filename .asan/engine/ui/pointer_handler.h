#pragma once
// The base of widgets that react to pointers. A touch goes to the topmost graphic under it and
// from there up the hierarchy to the first object with a handler for that kind of event, so a
// label or icon on a button passes its touches to the button.
#include "engine/core/behaviour.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

enum PointerEventKind : unsigned {
    kPointerDownEvent = 1u << 0,
    kPointerUpEvent = 1u << 1,
    kPointerClickEvent = 1u << 2,  // down and up on the same handler
    kDragEvent = 1u << 3,
    kSelectEvent = 1u << 4,  // takes the keyboard focus on press
};

class PointerHandler : public Behaviour {
  public:
    // Which of the events above this widget takes.
    virtual unsigned handledEvents() const = 0;

    virtual void OnPointerDown(PointerEventData& /*data*/) {}
    virtual void OnPointerUp(PointerEventData& /*data*/) {}
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    virtual void OnInitializePotentialDrag(PointerEventData& /*data*/) {}
    virtual void OnBeginDrag(PointerEventData& /*data*/) {}
    virtual void OnDrag(PointerEventData& /*data*/) {}
    virtual void OnEndDrag(PointerEventData& /*data*/) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Called during the draw pass before the graphics of this object: the place to bring
    // looks up to date (tints, fill bars, carets).
    virtual void UpdateVisual() {}

  protected:
    PointerHandler() = default;
};

}  // namespace engine
