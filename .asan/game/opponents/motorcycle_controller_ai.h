#pragma once
// The scripted opponent rider. For now only the flag the level flips: cleared when a level
// becomes active, set when the countdown ends in an opponent level, so the riders wait for it.
namespace game {

class Motorcycle_Controller_AI {
  public:
    static inline bool isControllable = false;
};

}  // namespace game
