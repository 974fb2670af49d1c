/*
 * Keeps the result of a race in the newest checker. Awake takes over the shared reference and
 * clears the result, the first tagged entry locks it through once, and PlayerWon reads it without
 * needing an instance.
 */
#include "game/opponents/level_complete_checker_for_ai.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

engine::Ref<LevelCompleteCheeckerForAI> LevelCompleteCheeckerForAI::ins;

void LevelCompleteCheeckerForAI::Awake() {
    ins = this;
    once = false;
    isPlayerWon = 0;
}

void LevelCompleteCheeckerForAI::OnTriggerEnter(engine::Collider& other) {
    if (once) return;
    engine::GameObject* o = other.gameObject();
    if (o->CompareTag("Player")) {
        ++isPlayerWon;
        once = true;
    } else if (o->CompareTag("ai")) {
        isPlayerWon = 0;
        once = true;
    }
}

bool LevelCompleteCheeckerForAI::PlayerWon() {
    const LevelCompleteCheeckerForAI* c = ins.get();
    return c && c->isPlayerWon != 0;
}

}  // namespace game
