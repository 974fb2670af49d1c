/*
 * Gives the track volumes one shared player test by tag; MarkAsTrigger does nothing while
 * `collide` is unset.
 */
#include "game/bike/trigger.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"

namespace game {

bool Trigger::IsPlayer(const engine::Collider& other) {
    return other.CompareTag("Player");
}

void Trigger::MarkAsTrigger() {
    if (engine::BoxCollider* box = collide.get()) box->SetIsTrigger(true);
}

}  // namespace game
