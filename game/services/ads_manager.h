#pragma once
// The rewarded-video manager: a screen that offers a video sets its own pending flag, then
// calls ShowRewardedVideo; when a video was watched to the end GetReward acts on the first
// pending flag in a fixed order and calls the owning screen back. One instance survives scene
// changes. It starts the two video services a while after launch (network and memory
// permitting), keeps one rewarded video of the primary service loaded, falls back to the
// second service, shows the no-video notice when neither can play, freezes the game while the
// application is out of focus and shows the first launch's app-open advertisement.
//
// The screens own their flags (CompleteStats.isCashDoublerClicked, ReviveVIdeoPanel.isRevive,
// ...), so each owner registers, once, the branch that tests, clears and grants its flag; the
// manager keeps the order. That keeps this service free of the screens' headers.
#include <array>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/platform/ad_services.h"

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

// What became of the videos of this run (for the run report and support).
struct VideoStats {
    int shown = 0;        // handed to a service to play
    int watched = 0;      // played to the end: a reward
    int closedEarly = 0;  // closed (or skipped) before the end: no reward
    int failed = 0;       // a service could not show it
    int noVideo = 0;      // the no-video notice instead
};

// The two services the manager runs; either may be missing (a build without videos).
struct VideoServices {
    std::unique_ptr<engine::PrimaryAdService> primary;
    std::unique_ptr<engine::FallbackAdService> fallback;
};

class _ads_manager : public engine::Behaviour, private engine::FallbackAdListener {
  public:
    // The start-up delays and memory thresholds (MB).
    static constexpr float kStartDelay = 1.01f;
    static constexpr float kRewardedDelay = 6.5f;
    static constexpr float kFallbackDelay = 7.5f;
    static constexpr float kFallbackLoadDelay = 2.0f;
    static constexpr int kMemoryThreshold = 400;
    static constexpr int kTotalMemoryThreshold = 1500;
    static constexpr float kOutOfFocusTimeScale = 0.0001f;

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
    // The splash's hand-over (showLoadingHideSplash), which the app-open advertisement calls.
    static void SetSplashHandOver(void (*handOver)());
    static VideoStats stats;
    // Makes the services of a new manager (default: from the settings and the forced outcome).
    using ServiceFactory = VideoServices (*)();
    static void SetServiceFactory(ServiceFactory factory);

    std::unique_ptr<engine::RewardedVideoAd> rewardBasedVideo;  // the current rewarded video
    bool isUserHaveInternet = false;  // the device reports the network reachable
    bool isAdsInitilized = false;     // the fallback service's start-up step has run
    bool isTestID = false;            // test unit ids and the fallback's test mode
    std::string _primary_Rewarded, _primary_app_open_ad, _fallback_game_id, myPlacementId;
    float _last_time_scale = 1;             // restored when focus returns
    std::unique_ptr<engine::AppOpenAd> ad;  // the loaded app-open advertisement
    bool AppOpenTimesUp = false;            // the splash has moved on: a late advertisement waits

    // The videos go before the services that made them.
    ~_ads_manager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    // Pauses and resumes the audio; a return to the application counts as a re-open
    // (CustomEventsManager).
    void OnApplicationPause(bool paused) override;

    // Start-up steps.
    void InitilizeAdsAfterSomeTime();
    void RewardedInitilize();
    void InitilizeFallbackAds();
    void LoadFallbackAds();
    void RequestRewardBasedVideo();
    // Available memory above currentThreshold MB and, when asked, total above totalThreshold.
    bool isMemoryAvailable(int currentThreshold, bool isTotalThreshold, int totalThreshold) const;

    // Called by every video button after it has set its pending flag.
    void ShowRewardedVideo();
    // Grants the first pending reward (a video was watched to the end).
    void GetReward();
    // Shows the notice of the pending request when no video can be shown.
    void NoVideoAvailble();

    // The first launch's app-open advertisement (asked for by the splash).
    void LoadAppOpenAd();
    void ShowAppOpenAdIfAvailable();

    engine::PrimaryAdService* primary() const { return services_.primary.get(); }
    engine::FallbackAdService* fallback() const { return services_.fallback.get(); }

  private:
    static bool Run(RewardBranch branch);
    static bool Show(NoVideoNotice notice);
    static std::array<RewardHandler, static_cast<int>(RewardBranch::kCount)> branches_;
    static std::array<NoticeHandler, static_cast<int>(NoVideoNotice::kCount)> notices_;

    void OnShowFailure(const std::string& placement, const std::string& message) override;
    void OnShowComplete(const std::string& placement, engine::ShowCompletionState state) override;
    void ClearReOpenSwitchCounter();
    void LogRewardedShown();
    void HandOverSplash();
    // Videos and advertisements dropped from inside their own notifications are deleted on
    // the next frame, not under their own feet.
    void Retire(std::unique_ptr<engine::RewardedVideoAd> video);
    void Retire(std::unique_ptr<engine::AppOpenAd> advert);

    VideoServices services_;
    bool rewardEarned_ = false;  // the current primary video paid before it closed
    std::unique_ptr<engine::RewardedVideoAd> retiredVideo_;
    std::unique_ptr<engine::AppOpenAd> retiredAdvert_;
};

}  // namespace game
