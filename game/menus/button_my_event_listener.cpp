/*
 * Copies the whole event onto the button in Awake; an unset button is skipped.
 */
#include "game/menus/button_my_event_listener.h"

#include "engine/ui/button.h"

namespace game {

void ButtonMyEventListener::Awake() {
    if (engine::Button* b = btn.get()) b->onClick = buttonEvnt;
}

}  // namespace game
