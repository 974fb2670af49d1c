#pragma once
// The bet race's result, shown by the complete screen in place of the stars: both riders'
// names and stakes and the pot; a win pays the pot (twice the stake) into the cash and saves at
// once, and the coins fly to the winner. The rematch costs the stake again, unless the rival
// "has left" (drawn once per screen); home returns to the menu's mode selection.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CompleteStats;
struct PrefrencesManager;

class MultiplayerCompleteStats : public engine::Behaviour {
  public:
    static constexpr int kBetRace = 4;
    static constexpr const char* kWinAnimation = "MultiplayerAnimation";
    static constexpr const char* kLossAnimation = "MultiplayerAnimationLoss";
    static constexpr const char* kCountCoinsEvent = "CountCoins";

    static engine::Ref<MultiplayerCompleteStats> ins;
    // Whether the player crossed the finish before the rival.
    static bool PlayerWonTheRace();

    engine::Ref<engine::GameObject> winObjects, lossObjects;
    engine::Ref<engine::GameObject> notEnoughCash;  // offers a free rematch for a video
    engine::Ref<engine::GameObject> opponantLeftPanel;
    engine::Ref<engine::Text> playerName, aiName;
    engine::Ref<engine::Text> totalBetAmount;
    engine::Ref<engine::Text> playerCoinsAmount, aiCoinsAmount;
    int betAmount = 0;
    int randObject1 = 0;  // 1: the rival has left, no rematch
    engine::Ref<engine::Animator> animMultiplayer;
    engine::Ref<CompleteStats> completeStatsObject;
    int checkHere = 0;  // the rival's coins once the coins have flown

    // Builds the panel's content on `panel` (the complete screen's multiplayer panel).
    static MultiplayerCompleteStats* Build(engine::GameObject* panel, CompleteStats* screen);

    void Start() override;

    void CountCoins();
    void HomeFunction();
    void RematchButtonClickced();

  private:
    PrefrencesManager& Record() const;
    void Rematch();
};

}  // namespace game
