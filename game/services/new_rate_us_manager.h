#pragma once
// The rate-us panel the level-complete screen opens after some levels: rating opens the game's
// store page and stops the panel from coming back; closing only goes on. Either way the next
// level loads as if the panel had not been shown.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"

namespace game {

struct PrefrencesManager;

class NewRateUsManager : public engine::Behaviour {
  public:
    NewRateUsManager();

    PrefrencesManager* prefmanager;
    std::string linkForRateUs;  // the store page, from the service settings
    // What both buttons go on with: the complete screen's next-level step (wired where the
    // panel is built, so this behaviour needs no level screen).
    std::function<void()> continueToNextLevel;

    void RateUs();
    void closeRateUsPanel();

  private:
    void Continue();
};

}  // namespace game
