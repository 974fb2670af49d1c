/*
 * Shifts the player's transform along its own forward axis by writing the position directly, not
 * through a force. At speed 2 and a 0.02 s step that is 0.04 units per call.
 */
#include "game/bike/right_movemnt_setting.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace game {

void RightMovemntSetting::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    engine::Transform* t = other.transform();
    t->SetPosition(t->position() + t->forward() * (spppededd * engine::Time::fixedDeltaTime()));
}

}  // namespace game
