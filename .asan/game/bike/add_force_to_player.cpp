/*
 * Remembers the body of the player that enters and pushes it later through Invoke.
 */
#include "game/bike/add_force_to_player.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void AddForceToPlayer::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    rgdbdy = other.attachedRigidbody();
    Invoke(&AddForceToPlayer::ApplyForce, kDelay);
}

void AddForceToPlayer::ApplyForce() {
    // Resolved only when the delay ends; a null body gets no push.
    if (engine::Rigidbody* body = rgdbdy.get()) body->AddForce(force, engine::ForceMode::Impulse);
}

}  // namespace game
