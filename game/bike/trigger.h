#pragma once
// Base of the track's trigger volumes: a behaviour whose object carries a trigger collider.
// Subclasses react to OnTriggerEnter/Stay/Exit; IsPlayer tells the player bike's colliders.
#include "engine/core/behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class Trigger : public engine::Behaviour {
  public:
    // True when the collider's object is tagged "Player".
    static bool IsPlayer(const engine::Collider& other);
};

}  // namespace game
