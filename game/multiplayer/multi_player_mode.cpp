/*
 * Opens the bet card to presses by hiding its overlay and enabling its button; Start triggers
 * this, and a missing reference is skipped.
 */
#include "game/multiplayer/multi_player_mode.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace game {

engine::Ref<MultiPlayerMode> MultiPlayerMode::ins;

void MultiPlayerMode::UnlockMode() {
    if (engine::GameObject* overlay = hotDealOff.get()) overlay->SetActive(false);
    if (engine::Button* b = btn.get()) b->interactable = true;
}

}  // namespace game
