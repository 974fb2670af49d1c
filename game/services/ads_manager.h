#pragma once
// The rewarded-video manager: a screen that offers a video sets its own pending flag, then
// calls ShowRewardedVideo; when a video was watched to the end GetReward acts on the first
// pending flag in a fixed order and calls the owning screen back. One instance survives scene
// changes.
//
// The screens own their flags (CompleteStats.isCashDoublerClicked, ReviveVIdeoPanel.isRevive,
// ...), so each owner registers, once, the branch that tests, clears and grants its flag; the
// manager keeps the order. That keeps this service free of the screens' headers.
//
// For now every video counts as watched at once: ShowRewardedVideo grants straight away.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

// The pending flags, in the order the reward takes them.
enum class RewardBranch {
    // Menu scene, the first pending one wins.
    addCash,
    isCallingForUnlockgVideo,
    isFreeCashPanel,
    isWatchVideoGetFreeCharacter,
    isNotEnoughCashPanel,
    isWatchVideoGetFreeBike,
    isWatchVideoGetFreeCharacterCustom,
    // Any other scene: the complete screen's doubler, else its rematch; then the revive offer;
    // then the failed screen's revive, else its skip of the level.
    isCashDoublerClicked,
    isFreeRematch,
    isRevive,
    failScreenRevive,
    failScreenSkip,
    kCount
};

// Who shows the no-video notice, by the request that is pending.
enum class NoVideoNotice {
    menuExtras,      // the menu's extras (any request in the menu scene)
    completeScreen,  // the complete screen's doubler
    failScreen,      // the failed screen's revive or skip
    kCount
};

class _ads_manager : public engine::Behaviour {
  public:
    static engine::Ref<_ads_manager> _instance;
    // The single instance, looked for in the loaded scenes when none is set yet (then kept);
    // null when there is none, and callers skip the video.
    static _ads_manager* Instance();

    // A branch clears its flag and grants its reward when the flag is set, and returns whether
    // it acted; it tests its own screen's instance first.
    using RewardHandler = bool (*)();
    static void SetRewardBranch(RewardBranch branch, RewardHandler handler);
    // A notice shows itself when its request is pending and returns whether it did.
    using NoticeHandler = bool (*)();
    static void SetNoVideoNotice(NoVideoNotice notice, NoticeHandler handler);

    bool isUserHaveInternet = false;  // the device reports the network reachable
    float _last_time_scale = 1;       // restored when focus returns

    void Awake() override;
    void OnApplicationFocus(bool focused) override;
    // A return to the application counts as a re-open (CustomEventsManager).
    void OnApplicationPause(bool paused) override;

    // Called by every video button after it has set its pending flag.
    void ShowRewardedVideo();
    // Grants the first pending reward (a video was watched to the end).
    void GetReward();
    // Shows the notice of the pending request when no video can be shown.
    void NoVideoAvailble();

  private:
    static bool Run(RewardBranch branch);
    static bool Show(NoVideoNotice notice);
    static std::array<RewardHandler, static_cast<int>(RewardBranch::kCount)> branches_;
    static std::array<NoticeHandler, static_cast<int>(NoVideoNotice::kCount)> notices_;
};

}  // namespace game
