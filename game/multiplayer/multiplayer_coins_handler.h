#pragma once
// The bet buttons of the online bet mode: a stake the player can cover is taken from the cash
// and saved at once, and the race is set on a random one of the desert's first fifteen levels;
// then the player's details (the first time) or the search for a rival. A stake above the cash
// shows the garage's not-enough-cash notice and takes nothing. Every press is reported.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class CashManagerScript;
class LevelSelectionManager;

class MultiplayerCoinsHandler : public engine::Behaviour {
  public:
    static constexpr int kBetLevels = 15;  // the race is one of the desert's levels 0-14

    engine::Ref<CashManagerScript> totalCash;
    engine::Ref<LevelSelectionManager> levelSelectionObject;

    // One bet button each; `betAmount` is the button's stake.
    void CheckforCoins(int betAmount);
};

}  // namespace game
