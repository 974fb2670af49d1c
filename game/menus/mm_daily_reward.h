#pragma once
// The seven-day reward calendar of the main menu. Day 1 can be claimed on the first visit; each
// later day once `nextRewardDelay` seconds have passed since the previous claim, whose local time
// is kept under "Reward_Claim_Datetime". After day 7 (`dailyRewardNumber` 8) it never opens again.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class UIViews;
struct PrefrencesManager;

class MM_DailyReward : public engine::Behaviour {
  public:
    static bool weeklyReward;  // cleared when the calendar opens

    std::vector<engine::Ref<engine::GameObject>> ticks;            // per day: claimed
    std::vector<engine::Ref<engine::GameObject>> rewardAvailIcon;  // per day: claimable now
    engine::Ref<UIViews> dailyRewardPanelView;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::AudioSource> claimedSoundEffect;
    PrefrencesManager* prefs = nullptr;
    double nextRewardDelay = 86400.0;  // doubled after each claim, for this menu visit only

    void Awake() override;
    void Start() override;

    void CheckEverythingAfterFewSecond();
    void CheckForRewards();
    void ClaimButtonActivation();
    void EnableReward();
    void EnableDailyRewardPanel();
    void DailyRewardClaimer(int rewardDay);
    void DisableDailyRewardPanel();
    void afterSec();

    // Seconds since the stored claim time (0 when none is stored; negative when the clock was set
    // back). A stored time that does not read as a date counts as no claim, with one log line.
    double SecondsSinceLastClaim() const;

  private:
    void Show(std::vector<engine::Ref<engine::GameObject>>& list, int day, bool on);
    void UnlockEverything();
};

}  // namespace game
