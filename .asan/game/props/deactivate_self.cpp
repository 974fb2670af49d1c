/*
 * Locks a menu entry and brings it back later, resetting the stored multiplayer choice on the way.
 */
#include "game/props/deactivate_self.h"

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "game/props/prop_rules.h"

namespace game {

void DeactivateSelf::Deactivate() {
    if (engine::Button* b = btn.get()) b->interactable = false;
    props::SetActive(Lock, true);
    gameObject()->SetActive(false);
}

void DeactivateSelf::SelfActivate() {
    // The choice is cleared at once; only the showing of the entry waits for the timer.
    engine::Prefs::SetInt(kMultiplayerModeKey, 0);
    Invoke(&DeactivateSelf::ActivateSelf, 0.5f);
}

void DeactivateSelf::ActivateSelf() {
    gameObject()->SetActive(true);
}

}  // namespace game
