#pragma once
// Plays the run's blast sound when the bike enters, from the start even when it already plays
// (each bomb is heard).
#include "engine/core/behaviour.h"

namespace game {

class PlaySoundOnCollisionBomb : public engine::Behaviour {
  public:
    bool isSound = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
