#pragma once
// The finish line of a bet race: whichever of the player's bike (tagged "Player") and the
// opponent bike (tagged "ai") enters first decides the race, once; later entries change
// nothing. The finish rules and the result screen read `ins->isPlayerWon`.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class LevelCompleteCheeckerForAI : public engine::Behaviour {
  public:
    static engine::Ref<LevelCompleteCheeckerForAI> ins;  // the last one created

    int isPlayerWon = 0;  // 1 when the player crossed first
    bool once = false;    // the race is decided

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Whether the current race (the last checker created) was won by the player; false when
    // there is none.
    static bool PlayerWon();
};

}  // namespace game
