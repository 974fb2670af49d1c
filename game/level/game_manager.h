#pragma once
// The level run. For now only what the bike and its controls read: the published instance,
// whether the run has started and whether it was won. The level-play work completes it.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class GameManager : public engine::Behaviour {
  public:
    static engine::Ref<GameManager> instance;

    bool isStart = false;  // the countdown has ended and the run clock goes
    bool isWin = false;    // the finish line was crossed

    void Awake() override { instance = this; }
    // Until the countdown exists the run starts with the scene.
    void Start() override { isStart = true; }
};

}  // namespace game
