/*
 * Enabling and disabling both hide the model, so ShowBike has to be called again after each
 * enabling.
 */
#include "game/menus/i_bike_unlock_manager.h"

#include "engine/core/game_object.h"

namespace game {

void I_BikeUnlockManager::OnEnable() {
    if (engine::GameObject* m = bike3dModels.get()) m->SetActive(false);
}

void I_BikeUnlockManager::OnDisable() {
    if (engine::GameObject* m = bike3dModels.get()) m->SetActive(false);
}

void I_BikeUnlockManager::ShowBike() {
    if (engine::GameObject* m = bike3dModels.get()) m->SetActive(true);
}

}  // namespace game
