/*
 * Swaps a word in the level for one on screen when an object tagged Player enters the trigger,
 * then hides both. Entry schedules two calls: OffWords makes the swap and DisableWordCanvas clears
 * up after kShowFor.
 */
#include "game/level/word_combination_logic_tamsk.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void WordCombinationLogicTamsk::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    engine::Log("Coming into World Loop");
    // Even with no delay, the swap goes through Invoke like the later call.
    Invoke(&WordCombinationLogicTamsk::OffWords, 0);
    Invoke(&WordCombinationLogicTamsk::DisableWordCanvas, kShowFor);
}

void WordCombinationLogicTamsk::OffWords() {
    if (engine::GameObject* w = alphabetWorldly.get()) w->SetActive(false);
    if (engine::GameObject* c = alphabetCanvas.get()) c->SetActive(true);
}

void WordCombinationLogicTamsk::DisableWordCanvas() {
    if (engine::GameObject* w = alphabetWorldly.get()) w->SetActive(false);
    if (engine::GameObject* c = alphabetCanvas.get()) c->SetActive(false);
}

}  // namespace game
