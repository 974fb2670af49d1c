#pragma once
// The menu's video requests: free cash from the top bar's offer, a step of the free-cash
// ladder, cash when the garage's item costs more than the player has, and the one free cash
// bonus. Each request clears the other menu requests, sets its own pending flag and asks for a
// video; the advertising manager grants it through the branches this registers.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class UIViews;

class NewMenuAdsManager : public engine::Behaviour {
  public:
    static constexpr int kVideoCash = 1000;
    static constexpr int kBonusCash = 500;

    static engine::Ref<NewMenuAdsManager> menuAdsManagerInstance;
    static bool addCash;  // a free-cash video is pending

    NewMenuAdsManager();
    PrefrencesManager* preffManager;
    int cashToAdd = 0;                              // the ladder step's cash
    bool isFreeCashPanel = false;                   // a ladder video is pending
    bool isNotEnoughCashPanel = false;              // a not-enough-cash video is pending
    engine::Ref<engine::GameObject> notEnoughCash;  // the not-enough-cash panel
    engine::Ref<UIViews> garageView;
    engine::Ref<engine::AudioSource> source;  // click
    engine::Ref<engine::Button> freeCashRewardedButton, freeCashBonusButton;

    void Awake() override;
    void Start() override;

    void FreeVideoRewarded();
    // `videoNumberCalling` is the cash of the ladder step (the button's argument).
    void RewardedVideoCallingFreeCashPanel(int videoNumberCalling);
    void NotEnoughCashFreepanel();
    void HideButtton();
    void CallFreeCashBonus();
    // Closes the not-enough-cash panel and goes back to the garage.
    void OffBuyPanel();

  private:
    void PlayClick();
    void ClearOtherRequests();
};

}  // namespace game
