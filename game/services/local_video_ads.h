#pragma once
// The video services of a desktop without an advertising network: both play the game's own
// reel (VideoReelScreen) full screen and report to the game exactly as the advertising services
// would: loaded or failed to load, opening or failed to show, watched to the end (reward) or
// closed early. Loads take a moment and shows follow the viewer, on real time; without network
// every load and show fails, and a forced outcome (--videos) decides every video.
//
// The services' first requests come on the launch's timers, which may fall in the first seconds
// of a level opened at launch: what they need (the first rewarded video, room for the due
// notifications, the placements' names) is made when the services are, so those requests
// allocate nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/ad_services.h"

namespace game {

class VideoReelScreen;

struct LocalVideoOptions {
    engine::ForcedVideoOutcome forced = engine::ForcedVideoOutcome::Viewer;
    float loadSeconds = 0.5f;     // from a load request to its answer
    float videoSeconds = 5.0f;    // a rewarded video
    float appOpenSeconds = 3.0f;  // the app-open advertisement
    // Whether the device reaches the network (default: what the device reports).
    std::function<bool()> network;
};

// The options of the services a new advertising manager makes (the command line's --videos
// sets the forced outcome; tests shorten the times).
LocalVideoOptions& LocalVideoDefaults();

// Notifications waiting for their time; each runs once, from Tick, never from the request.
// Room for a few is kept from the start; a notification that captures no more than two words
// (a pointer and a flag or an index) is stored without an allocation.
class DueCalls {
  public:
    DueCalls();
    void After(float seconds, std::function<void()> call);
    void Tick(float seconds);
    void Clear() { calls_.clear(); }
    bool empty() const { return calls_.empty(); }

  private:
    std::vector<std::pair<float, std::function<void()>>> calls_;
    std::vector<std::function<void()>> firing_;
};

// A reel being watched: its outcome once it has ended.
class ReelWatch {
  public:
    enum class Outcome { Playing, Watched, Closed, Vanished };
    void Start(float seconds, engine::ForcedVideoOutcome forced);
    // The outcome so far; an ended reel is removed the first time it is seen.
    Outcome Poll();
    bool active() const { return active_; }

  private:
    engine::Ref<VideoReelScreen> reel_;
    bool active_ = false;
};

class LocalPrimaryAds final : public engine::PrimaryAdService {
  public:
    explicit LocalPrimaryAds(LocalVideoOptions options = {});
    ~LocalPrimaryAds() override;

    void Initialize() override { initialized_ = true; }
    bool isInitialized() const { return initialized_; }
    std::unique_ptr<engine::RewardedVideoAd> CreateRewardedVideo(
        const std::string& unitId) override;
    void LoadAppOpenAd(const std::string& unitId, engine::ScreenOrientation orientation,
                       AppOpenLoaded done) override;
    void Tick(float unscaledSeconds) override;

    const LocalVideoOptions& options() const { return options_; }
    bool Reachable() const;

    // Videos and advertisements of this service tick with it while they exist.
    class Ticked {
      public:
        virtual ~Ticked() = default;
        virtual void Tick(float seconds) = 0;
    };
    void Attach(Ticked* t) { ticked_.push_back(t); }
    void Detach(Ticked* t);

  private:
    LocalVideoOptions options_;
    bool initialized_ = false;
    DueCalls due_;
    std::vector<Ticked*> ticked_;
    // The first rewarded video, made with the service (after ticked_, which it leaves when it
    // goes).
    std::unique_ptr<engine::RewardedVideoAd> spare_;
};

class LocalFallbackAds final : public engine::FallbackAdService {
  public:
    explicit LocalFallbackAds(LocalVideoOptions options = {});

    void SetListener(engine::FallbackAdListener* listener) override { listener_ = listener; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool testMode() const { return testMode_; }
    void Load(const std::string& placement) override;
    void Show(const std::string& placement) override;
    void Tick(float unscaledSeconds) override;
    bool isLoaded(const std::string& placement) const;
    // Keeps a placement's name from now on, so that its loads and shows copy no text.
    void Expect(const std::string& placement) { Slot(placement); }

  private:
    struct Placement {
        std::string name;
        bool loaded = false;
    };
    bool Reachable() const;
    // The placement's index in placements_, added when new.
    std::uint32_t Slot(const std::string& placement);
    LocalVideoOptions options_;
    engine::FallbackAdListener* listener_ = nullptr;
    bool initialized_ = false, testMode_ = false;
    std::vector<Placement> placements_;
    DueCalls due_;
    ReelWatch watch_;
    std::uint32_t showing_ = 0;  // the placement of the video being watched
};

}  // namespace game
