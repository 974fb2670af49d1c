/*
 * Hands the spectator's number to the Animator on the same object, once, at start.
 */
#include "game/props/audience.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {

void audience::Start() {
    if (auto* a = GetComponent<engine::Animator>()) a->SetInteger("index", index);
}

}  // namespace game
