/*
 * Switches off the one motor it refers to when any collider tagged "ai" enters; without a motor it
 * does nothing.
 */
#include "game/opponents/disable_ai_biker_at_finnish_line.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/opponents/motorcycle_controller_ai.h"

namespace game {

void DisableAiBikerAtFinnishLine::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->tag() != "ai") return;
    if (Motorcycle_Controller_AI* m = motor.get()) m->SetEnabled(false);
}

}  // namespace game
