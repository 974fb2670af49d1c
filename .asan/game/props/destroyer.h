#pragma once
// Removes its own object `DestroyAfter` seconds after it first becomes active (debris, one-off
// effects), or when told to.
#include "engine/core/behaviour.h"

namespace game {

class Destroyer : public engine::Behaviour {
  public:
    bool isDestructable = false;
    float DestroyAfter = 0;  // seconds

    void Start() override;
    void Destruct();
};

}  // namespace game
