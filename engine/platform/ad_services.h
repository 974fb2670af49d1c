#pragma once
// The two video advertising services the game talks to, as their notifications reach it: a
// primary service (rewarded videos and an app-open advertisement) and a fallback service
// (placements loaded and shown by id). Implementations deliver every notification on the main
// thread, from their own tick, never from inside the call that asked for it, so a handler may
// start the next request at once.
//
// The outcome of every video can be forced for scripts and tests (ForcedVideoOutcome); a
// service without network fails each load and show.
#include <functional>
#include <memory>
#include <string>

namespace engine {

// What every video does, whatever the viewer does.
enum class ForcedVideoOutcome {
    Viewer,    // nothing forced: the viewer watches to the end or closes early
    Complete,  // every video plays to its end and pays
    Close,     // every video is closed early and pays nothing
    Fail,      // every load fails
    None,      // no video service at all (a build without videos)
};
// "complete", "close", "fail" or "none"; false for anything else.
bool ParseForcedVideoOutcome(const std::string& text, ForcedVideoOutcome& out);
const char* ForcedVideoOutcomeName(ForcedVideoOutcome outcome);

// A rewarded video of the primary service: created for a unit id, loaded, shown once. The
// handlers are the service's notifications; any of them may be left empty.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

enum class ScreenOrientation { LandscapeLeft };

// A loaded app-open advertisement of the primary service.
class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const std::string& message)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(long long valueMicros)> OnPaidEvent;

    virtual void Show() = 0;
};

class PrimaryAdService {
  public:
    virtual ~PrimaryAdService() = default;
    // Starts the service; its completion is of no interest to the game.
    virtual void Initialize() = 0;
    virtual std::unique_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& unitId) = 0;
    // Loads an app-open advertisement; `done` gets it, or none and the reason.
    using AppOpenLoaded =
        std::function<void(std::unique_ptr<AppOpenAd> ad, const std::string& error)>;
    virtual void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                               AppOpenLoaded done) = 0;
    // Delivers the notifications that are due; called once a frame with the real (unscaled)
    // frame time.
    virtual void Tick(float /*unscaledSeconds*/) {}
};

// How a shown placement ended.
enum class ShowCompletionState { Skipped, Completed, Unknown };

class FallbackAdListener {
  public:
    virtual ~FallbackAdListener() = default;
    virtual void OnAdLoaded(const std::string& /*placement*/) {}
    virtual void OnAdFailedToLoad(const std::string& /*placement*/,
                                  const std::string& /*message*/) {}
    virtual void OnShowFailure(const std::string& /*placement*/, const std::string& /*message*/) {}
    virtual void OnShowStart(const std::string& /*placement*/) {}
    virtual void OnShowClick(const std::string& /*placement*/) {}
    virtual void OnShowComplete(const std::string& /*placement*/, ShowCompletionState /*state*/) {}
};

class FallbackAdService {
  public:
    virtual ~FallbackAdService() = default;
    // The listener hears every notification from now on (null: none); the caller keeps it alive.
    virtual void SetListener(FallbackAdListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;
    virtual void Tick(float /*unscaledSeconds*/) {}
};

}  // namespace engine
