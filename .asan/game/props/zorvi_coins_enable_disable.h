#pragma once
// A marker on a group of collectables that names how many it holds; it does nothing in the game.
#include "engine/core/behaviour.h"

namespace game {

class ZorviCoinsEnableDisable : public engine::Behaviour {
  public:
    int coinNumber = 0;
};

}  // namespace game
