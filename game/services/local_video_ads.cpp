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

constexpr const char* kNoNetwork = "No network connection";
constexpr const char* kNoFill = "No fill";
constexpr const char* kNotReady = "The video is not ready";

}  // namespace

LocalVideoOptions& LocalVideoDefaults() {
    static LocalVideoOptions options;
    return options;
}

// ---- DueCalls ----

void DueCalls::After(float seconds, std::function<void()> call) {
    calls_.emplace_back(seconds, std::move(call));
}

void DueCalls::Tick(float seconds) {
    if (calls_.empty()) return;
    // The due calls leave the list before any runs, so a call may queue the next one.
    firing_.clear();
    for (auto& c : calls_) {
        c.first -= seconds;
        if (c.first <= 0) firing_.push_back(std::move(c.second));
    }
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

ReelWatch::Outcome ReelWatch::Poll() {
    if (!active_) return Outcome::Playing;
    VideoReelScreen* r = reel_.get();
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

class LocalRewardedVideo final : public engine::RewardedVideoAd, public LocalPrimaryAds::Ticked {
  public:
    explicit LocalRewardedVideo(LocalPrimaryAds& service) : service_(service) {
        service_.Attach(this);
    }
    ~LocalRewardedVideo() override { service_.Detach(this); }

    void LoadAd() override {
        if (state_ != State::Idle) return;
        state_ = State::Loading;
        const bool fails = !service_.Reachable() ||
                           service_.options().forced == ForcedVideoOutcome::Fail ||
                           !service_.isInitialized();
        due_.After(service_.options().loadSeconds, [this, fails] {
            if (fails) {
                state_ = State::Failed;
                if (OnAdFailedToLoad) OnAdFailedToLoad(service_.Reachable() ? kNoFill : kNoNetwork);
            } else {
                state_ = State::Loaded;
                if (OnAdLoaded) OnAdLoaded();
            }
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        if (state_ != State::Loaded || !service_.Reachable()) {
            const char* why = service_.Reachable() ? kNotReady : kNoNetwork;
            due_.After(0, [this, why] {
                if (OnAdFailedToShow) OnAdFailedToShow(why);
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
        due_.Tick(seconds);
        if (state_ != State::Showing) return;
        const ReelWatch::Outcome o = watch_.Poll();
        if (o == ReelWatch::Outcome::Playing) return;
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
    explicit LocalAppOpen(LocalPrimaryAds& service) : service_(service) { service_.Attach(this); }
    ~LocalAppOpen() override { service_.Detach(this); }

    void Show() override {
        if (shown_) return;
        shown_ = true;
        if (!service_.Reachable()) {
            due_.After(0, [this] {
                if (OnAdFailedToPresentFullScreenContent)
                    OnAdFailedToPresentFullScreenContent(kNoNetwork);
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

LocalPrimaryAds::LocalPrimaryAds(LocalVideoOptions options) : options_(std::move(options)) {}

LocalPrimaryAds::~LocalPrimaryAds() = default;

bool LocalPrimaryAds::Reachable() const {
    return options_.network ? options_.network() : DeviceReachable();
}

void LocalPrimaryAds::Detach(Ticked* t) {
    std::erase(ticked_, t);
}

std::unique_ptr<engine::RewardedVideoAd> LocalPrimaryAds::CreateRewardedVideo(
    const std::string& /*unitId*/) {
    return std::make_unique<LocalRewardedVideo>(*this);
}

void LocalPrimaryAds::LoadAppOpenAd(const std::string& /*unitId*/,
                                    engine::ScreenOrientation /*orientation*/, AppOpenLoaded done) {
    const bool fails = !Reachable() || options_.forced == ForcedVideoOutcome::Fail;
    due_.After(options_.loadSeconds, [this, fails, done = std::move(done)] {
        if (!done) return;
        if (fails)
            done(nullptr, Reachable() ? kNoFill : kNoNetwork);
        else
            done(std::make_unique<LocalAppOpen>(*this), std::string());
    });
}

void LocalPrimaryAds::Tick(float unscaledSeconds) {
    due_.Tick(unscaledSeconds);
    // By index: a notification may create or drop a video meanwhile.
    for (std::size_t i = 0; i < ticked_.size(); ++i)
        ticked_[i]->Tick(unscaledSeconds);
}

// ---- the fallback service ----

LocalFallbackAds::LocalFallbackAds(LocalVideoOptions options) : options_(std::move(options)) {}

bool LocalFallbackAds::Reachable() const {
    return options_.network ? options_.network() : DeviceReachable();
}

void LocalFallbackAds::Initialize(const std::string& /*gameId*/, bool testMode) {
    initialized_ = true;
    testMode_ = testMode;
}

void LocalFallbackAds::Load(const std::string& placement) {
    const bool fails = !initialized_ || !Reachable() || options_.forced == ForcedVideoOutcome::Fail;
    due_.After(options_.loadSeconds, [this, fails, placement] {
        if (fails) {
            if (listener_)
                listener_->OnAdFailedToLoad(placement, Reachable() ? kNoFill : kNoNetwork);
            return;
        }
        loaded_.insert(placement);
        if (listener_) listener_->OnAdLoaded(placement);
    });
}

void LocalFallbackAds::Show(const std::string& placement) {
    if (watch_.active() || !loaded_.count(placement) || !Reachable()) {
        const char* why = Reachable() ? kNotReady : kNoNetwork;
        due_.After(0, [this, placement, why] {
            if (listener_) listener_->OnShowFailure(placement, why);
        });
        return;
    }
    // A placement is shown once; it has to be loaded again for the next show.
    loaded_.erase(placement);
    showing_ = placement;
    watch_.Start(options_.videoSeconds, options_.forced);
    due_.After(0, [this, placement] {
        if (listener_) listener_->OnShowStart(placement);
    });
}

void LocalFallbackAds::Tick(float unscaledSeconds) {
    due_.Tick(unscaledSeconds);
    if (!watch_.active()) return;
    const ReelWatch::Outcome o = watch_.Poll();
    if (o == ReelWatch::Outcome::Playing) return;
    const engine::ShowCompletionState state =
        o == ReelWatch::Outcome::Watched  ? engine::ShowCompletionState::Completed
        : o == ReelWatch::Outcome::Closed ? engine::ShowCompletionState::Skipped
                                          : engine::ShowCompletionState::Unknown;
    if (listener_) listener_->OnShowComplete(showing_, state);
}

}  // namespace game
