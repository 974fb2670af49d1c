/*
 * Fills in whichever of the two references was left unset at start, then waits for a collider
 * tagged Player.
 */
#include "game/props/breaking_snow_region.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void BreakingSnowRegion::Start() {
    if (!rigid) rigid = GetComponent<engine::Rigidbody>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
}

void BreakingSnowRegion::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The box is switched off before the body is released, so it no longer collides once the block
    // starts to move.
    if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (engine::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
}

}  // namespace game
