/*
 * Picks out the player's colliders by tag for the track triggers.
 */
#include "game/bike/trigger.h"

#include "engine/physics/collider.h"

namespace game {

bool Trigger::IsPlayer(const engine::Collider& other) {
    return other.CompareTag("Player");
}

}  // namespace game
