/*
 * Switches the shared panel's _HUD when a Player collider enters, then deactivates its own object
 * even if no panel exists. With both flags set, showing wins.
 */
#include "game/props/enable_disable_ui.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/level/new_game_play_panel.h"
#include "game/props/prop_rules.h"

namespace game {

void EnableDisableUI::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (NewGamePlayPanel* panel = NewGamePlayPanel::instanceGamePlay.get()) {
        if (isUIOff) props::SetActive(panel->_HUD, false);
        if (isUIOn) props::SetActive(panel->_HUD, true);
    }
    gameObject()->SetActive(false);
}

}  // namespace game
