#pragma once
// The base of every menu view: a full-screen panel that is shown exactly while its object is
// active. Views are switched only through GenericButtonsManager (forward and back), which
// keeps the history and saves the record on every step.
#include "engine/core/behaviour.h"

namespace game {

class UIViews : public engine::Behaviour {
  public:
    // Wires the view's own buttons; called once by the view manager when the menu starts.
    virtual void Initilize() = 0;
    // A back step is about to leave this view (the garage undoes its browsing here).
    virtual void OnBackStep() {}
    void HideObjectPanels();
    void ShowObjectPanels();
    bool isShown() const;
};

}  // namespace game
