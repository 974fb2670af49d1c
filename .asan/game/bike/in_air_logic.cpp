/*
 * Adds an upward and a world-right force to the body behind the player's collider; a collider
 * without a body is skipped. A 0.02 s step passes 400 up and 200 right.
 */
#include "game/bike/in_air_logic.h"

#include "engine/core/time.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void InAirLogic::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    const float h = engine::Time::fixedDeltaTime();
    body->AddForce(engine::Vector3::up() * (20000.0f * h));
    body->AddForce(engine::Vector3::right() * (10000.0f * h));
}

}  // namespace game
