/*
 * Plays the game's own reel in place of rewarded and app-open advertisements, for a primary and a
 * fallback service. Requests open a reel or queue notifications in DueCalls; Tick delivers those
 * that are due, then polls a ReelWatch to learn whether the reel has ended. The primary service
 * ticks the videos it has handed out, and each reports through its own callbacks, while the
 * fallback tracks placements by index and reports to one listener. Both decide whether a load
 * fails when it is requested and report it loadSeconds later.
 */
#include "game/services/local_video_ads.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "game/services/video_reel_screen.h"

namespace game {

using engine::ForcedVideoOutcome;

namespace {

bool DeviceReachable() {
    return engine::Device::internetReachability() != engine::Reachability::NotReachable;
}

// Why a load or show failed, handed to the listeners as text made once (a notification then
// copies none).
enum class Why : std::uint8_t { NoNetwork, NoFill, NotReady };

// The texts stand in the order of Why, whose value is the index, so a new reason needs its text at
// the same position.
const std::string& Text(Why why) {
    static const std::string texts[] = {"No network connection", "No fill",
                                        "The video is not ready"};
    return texts[static_cast<int>(why)];
}

constexpr std::size_t kDueRoom = 4;  // notifications of one video or service at once

}  // namespace

LocalVideoOptions& LocalVideoDefaults() {
    static LocalVideoOptions options;
    return options;
}

// ---- DueCalls ----

DueCalls::DueCalls() {
    calls_.reserve(kDueRoom);
    firing_.reserve(kDueRoom);
}

void DueCalls::After(float seconds, std::function<void()> call) {
    calls_.emplace_back(seconds, std::move(call));
}

void DueCalls::Tick(float seconds) {
    if (calls_.empty()) return;
    // The due calls leave the list before any runs, so a call may queue the next one.
    firing_.clear();
    // A call queued for 0.5 s and ticked by 0.2 s runs on the third tick, once its time has
    // dropped below zero. One queued with 0 runs on the next tick.
    for (auto& c : calls_) {
        c.first -= seconds;
        if (c.first <= 0) firing_.push_back(std::move(c.second));
    }
    // The same test as in the loop above, so exactly the entries whose calls were moved out are
    // removed.
    std::erase_if(calls_, [](const auto& c) { return c.first <= 0; });
    for (auto& f : firing_)
        if (f) f();
    firing_.clear();
}

// ---- ReelWatch ----

void ReelWatch::Start(float seconds, ForcedVideoOutcome forced) {
    reel_ = VideoReelScreen::Open(seconds, forced);
    active_ = true;
}

// Returns an ending once: the reel is then dismissed and the watch goes inactive, after which Poll
// answers Playing again. Callers therefore check active() or their own state first.
ReelWatch::Outcome ReelWatch::Poll() {
    if (!active_) return Outcome::Playing;
    VideoReelScreen* r = reel_.get();
    // Stays Vanished when the reel object no longer exists, so a reel removed from outside still
    // ends the watch.
    Outcome o = Outcome::Vanished;
    if (r) {
        switch (r->state()) {
            case VideoReelScreen::State::Playing:
                return Outcome::Playing;
            case VideoReelScreen::State::Completed:
                o = Outcome::Watched;
                break;
            case VideoReelScreen::State::Closed:
                o = Outcome::Closed;
                break;
        }
    }
    VideoReelScreen::Dismiss(reel_);
    reel_.reset();
    active_ = false;
    return o;
}

// ---- the primary service's rewarded video and app-open advertisement ----

namespace {

// Goes from Idle through Loading, Loaded and Showing to Shown, or from Loading to Failed. No state
// leads back to Idle, so one object serves one load and one completed show, and another video
// needs a new object.
class LocalRewardedVideo final : public engine::RewardedVideoAd, public LocalPrimaryAds::Ticked {
  public:
    // It ticks with the service once handed out (CreateRewardedVideo).
    explicit LocalRewardedVideo(LocalPrimaryAds& service) : service_(service) {}
    // A spare that was never handed out is not in the list, and detaching it then removes nothing.
    ~LocalRewardedVideo() override { service_.Detach(this); }

    void LoadAd() override {
        if (state_ != State::Idle) return;
        state_ = State::Loading;
        const bool fails = !service_.Reachable() ||
                           service_.options().forced == ForcedVideoOutcome::Fail ||
                           !service_.isInitialized();
        // The queue belongs to this video and is destroyed with it, so a waiting call never
        // outlives the object it captured.
        due_.After(service_.options().loadSeconds, [this, fails] {
            if (fails) {
                state_ = State::Failed;
                if (OnAdFailedToLoad)
                    OnAdFailedToLoad(Text(service_.Reachable() ? Why::NoFill : Why::NoNetwork));
            } else {
                state_ = State::Loaded;
                if (OnAdLoaded) OnAdLoaded();
            }
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        // A refused show leaves the state as it was, so a loaded video refused for lack of network
        // can be shown later.
        if (state_ != State::Loaded || !service_.Reachable()) {
            const Why why = service_.Reachable() ? Why::NotReady : Why::NoNetwork;
            due_.After(0, [this, why] {
                if (OnAdFailedToShow) OnAdFailedToShow(Text(why));
            });
            return;
        }
        state_ = State::Showing;
        watch_.Start(service_.options().videoSeconds, service_.options().forced);
        due_.After(0, [this] {
            if (OnAdOpening) OnAdOpening();
        });
    }
    void Tick(float seconds) override {
        // Due calls run before the poll, so the opening is reported ahead of any reward or close.
        due_.Tick(seconds);
        if (state_ != State::Showing) return;
        const ReelWatch::Outcome o = watch_.Poll();
        if (o == ReelWatch::Outcome::Playing) return;
        // Changed before the callbacks, so the ending is handled once. A reel watched to the end
        // reports the reward and then the close; one closed early or vanished reports only the
        // close.
        state_ = State::Shown;
        if (o == ReelWatch::Outcome::Watched && OnUserEarnedReward) OnUserEarnedReward();
        if (OnAdClosed) OnAdClosed();
    }

  private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };
    LocalPrimaryAds& service_;
    State state_ = State::Idle;
    DueCalls due_;
    ReelWatch watch_;
};

class LocalAppOpen final : public engine::AppOpenAd, public LocalPrimaryAds::Ticked {
  public:
    // Attaches itself when made, unlike the rewarded video, which CreateRewardedVideo attaches.
    explicit LocalAppOpen(LocalPrimaryAds& service) : service_(service) { service_.Attach(this); }
    ~LocalAppOpen() override { service_.Detach(this); }

    void Show() override {
        if (shown_) return;
        // Set before the network check, so a show that fails also uses up the advertisement.
        shown_ = true;
        if (!service_.Reachable()) {
            due_.After(0, [this] {
                if (OnAdFailedToPresentFullScreenContent)
                    OnAdFailedToPresentFullScreenContent(Text(Why::NoNetwork));
            });
            return;
        }
        watch_.Start(service_.options().appOpenSeconds, service_.options().forced);
        due_.After(0, [this] {
            if (OnAdDidPresentFullScreenContent) OnAdDidPresentFullScreenContent();
            if (OnAdDidRecordImpression) OnAdDidRecordImpression();
        });
    }
    void Tick(float seconds) override {
        due_.Tick(seconds);
        // Watched, closed and vanished reels all count as dismissed.
        if (!watch_.active() || watch_.Poll() == ReelWatch::Outcome::Playing) return;
        if (OnAdDidDismissFullScreenContent) OnAdDidDismissFullScreenContent();
    }

  private:
    LocalPrimaryAds& service_;
    bool shown_ = false;
    DueCalls due_;
    ReelWatch watch_;
};

}  // namespace

LocalPrimaryAds::LocalPrimaryAds(LocalVideoOptions options)
    : options_(std::move(options)), spare_(std::make_unique<LocalRewardedVideo>(*this)) {
    ticked_.reserve(kDueRoom);  // the rewarded video and the app-open advertisement
}

LocalPrimaryAds::~LocalPrimaryAds() = default;

bool LocalPrimaryAds::Reachable() const {
    // A network function in the options replaces the device's own report.
    return options_.network ? options_.network() : DeviceReachable();
}

void LocalPrimaryAds::Detach(Ticked* t) {
    std::erase(ticked_, t);
}

std::unique_ptr<engine::RewardedVideoAd> LocalPrimaryAds::CreateRewardedVideo(
    const std::string& /*unitId*/) {
    // The first request takes the spare and later ones allocate. Both are LocalRewardedVideo
    // objects, which the downcast below relies on.
    std::unique_ptr<engine::RewardedVideoAd> video =
        spare_ ? std::move(spare_) : std::make_unique<LocalRewardedVideo>(*this);
    Attach(static_cast<LocalRewardedVideo*>(video.get()));
    return video;
}

void LocalPrimaryAds::LoadAppOpenAd(const std::string& /*unitId*/,
                                    engine::ScreenOrientation /*orientation*/, AppOpenLoaded done) {
    const bool fails = !Reachable() || options_.forced == ForcedVideoOutcome::Fail;
    // The receiver gets either a null advertisement with the reason or the advertisement, which it
    // then owns, with an empty text. Unlike a rewarded video's load, this one does not ask for
    // Initialize first.
    due_.After(options_.loadSeconds, [this, fails, done = std::move(done)] {
        if (!done) return;
        if (fails)
            done(nullptr, Text(Reachable() ? Why::NoFill : Why::NoNetwork));
        else
            done(std::make_unique<LocalAppOpen>(*this), std::string());
    });
}

void LocalPrimaryAds::Tick(float unscaledSeconds) {
    // Runs before the loop, so an app-open advertisement made by a due call is already ticked in
    // this same pass.
    due_.Tick(unscaledSeconds);
    // By index: a notification may create or drop a video meanwhile.
    for (std::size_t i = 0; i < ticked_.size(); ++i)
        ticked_[i]->Tick(unscaledSeconds);
}

// ---- the fallback service ----

LocalFallbackAds::LocalFallbackAds(LocalVideoOptions options) : options_(std::move(options)) {
    placements_.reserve(kDueRoom);
}

// Placements are never removed, so an index stays valid while the vector grows. Waiting calls can
// therefore hold the index instead of the name.
std::uint32_t LocalFallbackAds::Slot(const std::string& placement) {
    for (std::uint32_t i = 0; i < placements_.size(); ++i)
        if (placements_[i].name == placement) return i;
    placements_.push_back({placement});
    return static_cast<std::uint32_t>(placements_.size() - 1);
}

bool LocalFallbackAds::isLoaded(const std::string& placement) const {
    for (const Placement& p : placements_)
        if (p.name == placement) return p.loaded;
    return false;
}

bool LocalFallbackAds::Reachable() const {
    return options_.network ? options_.network() : DeviceReachable();
}

void LocalFallbackAds::Initialize(const std::string& /*gameId*/, bool testMode) {
    initialized_ = true;
    testMode_ = testMode;
}

void LocalFallbackAds::Load(const std::string& placement) {
    // A load before Initialize is answered as a failure, after the same delay as any other.
    const bool fails = !initialized_ || !Reachable() || options_.forced == ForcedVideoOutcome::Fail;
    const std::uint32_t slot = Slot(placement);
    due_.After(options_.loadSeconds, [this, fails, slot] {
        const std::string& name = placements_[slot].name;
        if (fails) {
            if (listener_)
                listener_->OnAdFailedToLoad(name, Text(Reachable() ? Why::NoFill : Why::NoNetwork));
            return;
        }
        placements_[slot].loaded = true;
        if (listener_) listener_->OnAdLoaded(name);
    });
}

void LocalFallbackAds::Show(const std::string& placement) {
    const std::uint32_t slot = Slot(placement);
    // One reel plays at a time. A refused show does not clear the loaded flag, so the placement
    // can still be shown afterwards.
    if (watch_.active() || !placements_[slot].loaded || !Reachable()) {
        const Why why = Reachable() ? Why::NotReady : Why::NoNetwork;
        due_.After(0, [this, slot, why] {
            if (listener_) listener_->OnShowFailure(placements_[slot].name, Text(why));
        });
        return;
    }
    // A placement is shown once; it has to be loaded again for the next show.
    placements_[slot].loaded = false;
    showing_ = slot;
    watch_.Start(options_.videoSeconds, options_.forced);
    due_.After(0, [this, slot] {
        if (listener_) listener_->OnShowStart(placements_[slot].name);
    });
}

void LocalFallbackAds::Tick(float unscaledSeconds) {
    // Delivers OnShowStart before the poll below can report the same show complete.
    due_.Tick(unscaledSeconds);
    if (!watch_.active()) return;
    const ReelWatch::Outcome o = watch_.Poll();
    if (o == ReelWatch::Outcome::Playing) return;
    // Only a reel watched to the end is Completed; closing it early gives Skipped, and a vanished
    // reel gives Unknown.
    const engine::ShowCompletionState state =
        o == ReelWatch::Outcome::Watched  ? engine::ShowCompletionState::Completed
        : o == ReelWatch::Outcome::Closed ? engine::ShowCompletionState::Skipped
                                          : engine::ShowCompletionState::Unknown;
    if (listener_) listener_->OnShowComplete(placements_[showing_].name, state);
}

}  // namespace game
