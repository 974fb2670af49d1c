#pragma once
// The game's analytics logger: other behaviours call it at the moments they know about (level
// start and completion, bets and race results, funnel steps such as firing nitro). One instance
// survives scene changes; events go to the engine's analytics service.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class PrefrencesManager;

class Analytics_Manager : public engine::Behaviour {
  public:
    static engine::Ref<Analytics_Manager> instance;
    // The instance, looked for in the loaded scenes when none is set yet (and then kept); null
    // when there is none, and callers then log nothing.
    static Analytics_Manager* Instance();

    PrefrencesManager* preffManager = nullptr;

    void Awake() override;

    // A standard event without parameters (a step of the players' funnel).
    void UserTrackingFunnel(std::string_view eventName);
    // The online bet race: the stake of a pressed bet button, start, result and rematch.
    void MultiplayerEvents(int stake);
    void RaceStartMultiplayer();
    void RaceCompleteMultiplayerWin();
    void RaceCompleteMultiplayerLose();
    void MultiplayerRematch(int stake);
    // "level_start_<mode>_<environment>" / "level_complete_…" with the 1-based level number;
    // nothing for the bet race or the city.
    void SetLevelStartEvent(int levelNumber);
    void SetLevelCompleteEvent(int levelNumber);

  private:
    void LevelEvent(std::string_view prefix, int levelNumber);
};

}  // namespace game
