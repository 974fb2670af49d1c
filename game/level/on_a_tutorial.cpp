/*
 * Delays a button press: OnAObject schedules NextPanelTransition after kDelay, and that invokes
 * the button's onClick listeners.
 */
#include "game/level/on_a_tutorial.h"

#include "engine/ui/button.h"

namespace game {

void OnATutorial::OnAObject() {
    Invoke(&OnATutorial::NextPanelTransition, kDelay);
}

void OnATutorial::NextPanelTransition() {
    if (engine::Button* b = btn.get()) b->onClick.Invoke();
}

}  // namespace game
