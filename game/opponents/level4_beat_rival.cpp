/*
 * Sets the shared beaten flag before asking the contracts manager to check the objectives, so the
 * check can see it; with no manager only the flag changes.
 */
#include "game/opponents/level4_beat_rival.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"
#include "game/level/new_objective_manager_for_contracts.h"

namespace game {

void Level4BeatRival::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->name() != "PlayerCollider") return;
    GameManager::isBeatenByAI = true;
    if (NewObjectiveManagerForContracts* contracts = NewObjectiveManagerForContracts::ins.get())
        contracts->CheckForCurrentLevelObjectives();
}

}  // namespace game
