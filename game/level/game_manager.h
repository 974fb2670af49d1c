#pragma once
// The level run. For now only what the bike and its controls read: the published instance,
// whether the run has started and whether it was won. The level-play work completes it.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/object_template.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager : public engine::Behaviour {
  public:
    static engine::Ref<GameManager> instance;

    bool isStart = false;  // the countdown has ended and the run clock goes
    bool isWin = false;    // the finish line was crossed

    ObjectTemplate blast;                                   // explosion of "blast" volumes
    engine::Ref<engine::AudioSource> _blast_sound;          // an explosion
    engine::Ref<engine::AudioSource> checkpoint_audioclip;  // a checkpoint crossed

    void Awake() override { instance = this; }
    // Until the countdown exists the run starts with the scene.
    void Start() override { isStart = true; }
};

}  // namespace game
