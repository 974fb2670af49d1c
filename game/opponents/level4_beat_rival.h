#pragma once
// A volume carried by a rival rider: when the player's body collider ("PlayerCollider") enters
// it, the rival has beaten the rider, which fails the beat-the-opponent contract.
#include "engine/core/behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class Level4BeatRival : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
