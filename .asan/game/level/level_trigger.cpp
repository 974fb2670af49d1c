/*
 * Swaps two scenery objects when a collider whose own object is on the right layer enters.
 */
#include "game/level/level_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"

namespace game {

void LevelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::LayerMask::NameToLayer("Motorcycle")) return;
    // Either reference may be empty; an object set in both ends inactive.
    if (engine::GameObject* on = To_Enable.get()) on->SetActive(true);
    if (engine::GameObject* off = To_Disable.get()) off->SetActive(false);
}

}  // namespace game
