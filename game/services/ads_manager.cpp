/*
 * Runs rewarded videos from two services and passes each reward to handlers that the screens
 * register. Awake picks the single instance and makes the services, and a chain of delayed calls
 * from Start initializes them and loads the first videos. ShowRewardedVideo tries the primary
 * service, then the fallback, then the no-video notice; a watched video ends in GetReward, which
 * asks the handlers in a fixed order. Videos and app-open advertisements finish inside their own
 * callbacks, so they are parked by Retire and deleted by the next Update.
 */
#include "game/services/ads_manager.h"

#include <exception>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "game/content/check_for_low_memory.h"
#include "game/services/custom_events_manager.h"
#include "game/services/local_video_ads.h"
#include "game/services/service_settings.h"

namespace game {

engine::Ref<_ads_manager> _ads_manager::_instance;
VideoStats _ads_manager::stats;
// The handlers start out null, and Run and Show treat a null one as a handler that did not act.
std::array<_ads_manager::RewardHandler, static_cast<int>(RewardBranch::kCount)>
    _ads_manager::branches_{};
std::array<_ads_manager::NoticeHandler, static_cast<int>(NoVideoNotice::kCount)>
    _ads_manager::notices_{};

namespace {
constexpr int kMenuScene = 1;

void (*g_splashHandOver)() = nullptr;

bool Reachable() {
    return engine::Device::internetReachability() != engine::Reachability::NotReachable;
}

// The settings' services with the forced outcome of this run.
VideoServices ServicesFromSettings() {
    // Both pointers stay null unless the settings choose the local service and an outcome is
    // forced. The manager then still works, and a request for a video ends in the notice.
    const LocalVideoOptions& options = LocalVideoDefaults();
    VideoServices s;
    if (ServiceSettings::Current().videos() != ServiceSettings::VideoService::local ||
        options.forced == engine::ForcedVideoOutcome::None)
        return s;
    s.primary = std::make_unique<LocalPrimaryAds>(options);
    auto fallback = std::make_unique<LocalFallbackAds>(options);
    // Expect is called on the concrete type, before the object is moved into the base-class
    // pointer.
    fallback->Expect(ServiceSettings::Current().myPlacementId);
    s.fallback = std::move(fallback);
    return s;
}

// Read only in Awake, so a factory set later affects the next manager and not the running one.
_ads_manager::ServiceFactory g_factory = &ServicesFromSettings;
}  // namespace

_ads_manager* _ads_manager::Instance() {
    if (_ads_manager* a = _instance.get()) return a;
    _ads_manager* found = engine::World::Current().FindObjectOfType<_ads_manager>();
    if (found) {
        _instance = found;
        engine::DontDestroyOnLoad(found->gameObject());
    }
    return found;
}

// A second registration replaces the first. The at() throws std::out_of_range for kCount.
void _ads_manager::SetRewardBranch(RewardBranch branch, RewardHandler handler) {
    branches_.at(static_cast<int>(branch)) = handler;
}

void _ads_manager::SetNoVideoNotice(NoVideoNotice notice, NoticeHandler handler) {
    notices_.at(static_cast<int>(notice)) = handler;
}

void _ads_manager::SetSplashHandOver(void (*handOver)()) {
    g_splashHandOver = handOver;
}

// Passing null brings back the default factory.
void _ads_manager::SetServiceFactory(ServiceFactory factory) {
    g_factory = factory ? factory : &ServicesFromSettings;
}

bool _ads_manager::Run(RewardBranch branch) {
    RewardHandler h = branches_.at(static_cast<int>(branch));
    return h && h();
}

bool _ads_manager::Show(NoVideoNotice notice) {
    NoticeHandler h = notices_.at(static_cast<int>(notice));
    return h && h();
}

// Members are destroyed in reverse order of declaration, so without these resets services_ would
// go before rewardBasedVideo and ad, which are declared ahead of it.
_ads_manager::~_ads_manager() {
    rewardBasedVideo.reset();
    ad.reset();
    retiredVideo_.reset();
    retiredAdvert_.reset();
}

// ---- start-up ----

void _ads_manager::Awake() {
    // A second manager, such as one in a reloaded scene, removes itself before it makes any
    // services. The comparison with this is needed because Instance() may have stored this very
    // object already.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::Time::SetTimeScale(1);
    isUserHaveInternet = Reachable();
    const ServiceSettings& settings = ServiceSettings::Current();
    _primary_Rewarded = settings._primary_Rewarded;
    _primary_app_open_ad = settings._primary_app_open_ad;
    _fallback_game_id = settings._fallback_game_id;
    myPlacementId = settings.myPlacementId;
    isTestID = settings.isTestID;
    services_ = g_factory();
    if (services_.fallback) services_.fallback->SetListener(this);
}

void _ads_manager::Start() {
    AppOpenTimesUp = false;
    engine::Application::SetKeepScreenAwake(true);
    // The delays add up: the primary service starts 1.01 s after Start, its video is requested at
    // 7.51 s, the fallback starts at 8.51 s and loads at 10.51 s.
    Invoke(&_ads_manager::InitilizeAdsAfterSomeTime, kStartDelay);
}

void _ads_manager::Update() {
    // Releasing comes before ticking, so whatever a callback retires during these ticks lives
    // until the next frame.
    retiredVideo_.reset();
    retiredAdvert_.reset();
    // Unscaled time keeps the services running while the game's time scale is lowered or zero.
    const float dt = engine::Time::unscaledDeltaTime();
    if (services_.primary) services_.primary->Tick(dt);
    if (services_.fallback) services_.fallback->Tick(dt);
}

void _ads_manager::InitilizeAdsAfterSomeTime() {
    // The later steps test the flag again, because OnApplicationFocus may have changed it in
    // between.
    if (!isUserHaveInternet) return;
    try {
        if (isTestID) {
            const ServiceSettings& settings = ServiceSettings::Current();
            _primary_Rewarded = settings._test_Rewarded;
            _primary_app_open_ad = settings._test_app_open_ad;
        }
        if (!isAdsInitilized) {
            if (services_.primary) services_.primary->Initialize();
            Invoke(&_ads_manager::RewardedInitilize, kRewardedDelay);
        }
        Invoke(&_ads_manager::InitilizeFallbackAds, kFallbackDelay);
    } catch (const std::exception&) {
    }
}

void _ads_manager::RewardedInitilize() {
    if (isUserHaveInternet) RequestRewardBasedVideo();
}

void _ads_manager::InitilizeFallbackAds() {
    if (!isUserHaveInternet || isAdsInitilized) return;
    try {
        // Set before the memory check, so this step runs once even when memory is short or
        // Initialize throws. ShowRewardedVideo reads the flag as leave to try the fallback.
        isAdsInitilized = true;
        if (isMemoryAvailable(kMemoryThreshold, true, kTotalMemoryThreshold) &&
            services_.fallback) {
            services_.fallback->Initialize(_fallback_game_id, isTestID);
            Invoke(&_ads_manager::LoadFallbackAds, kFallbackLoadDelay);
        }
    } catch (const std::exception&) {
    }
}

void _ads_manager::LoadFallbackAds() {
    try {
        if (services_.fallback) services_.fallback->Load(myPlacementId);
    } catch (const std::exception&) {
    }
}

void _ads_manager::RequestRewardBasedVideo() {
    // A video already held blocks a new request, which keeps it to one at a time.
    if (!isMemoryAvailable(kMemoryThreshold, false, 0) || rewardBasedVideo || !services_.primary)
        return;
    try {
        rewardBasedVideo = services_.primary->CreateRewardedVideo(_primary_Rewarded);
        rewardBasedVideo->OnAdFailedToShow = [](const std::string& message) {
            ++stats.failed;
            engine::Log("HandleRewardedAdFailedToShow event received with message: " + message);
        };
        rewardBasedVideo->OnUserEarnedReward = [this] {
            // Set before the close callback comes, which uses it to tell a paid video from one
            // closed early.
            rewardEarned_ = true;
            ++stats.watched;
            GetReward();
        };
        rewardBasedVideo->OnAdClosed = [this] {
            if (!rewardEarned_) ++stats.closedEarly;
            rewardEarned_ = false;
            // Moving the pointer out leaves rewardBasedVideo null, without which the request below
            // would return at once. It also keeps this running callback alive, since the video
            // owns it.
            Retire(std::move(rewardBasedVideo));
            RequestRewardBasedVideo();
        };
        // Loading starts only after the callbacks are in place, so none of their events can be
        // missed.
        rewardBasedVideo->LoadAd();
    } catch (const std::exception&) {
    }
}

// Without a memory monitor the answer is no. Both limits are strict: with 400 and 1500, 401 MB
// available and 1501 MB in total pass, while exactly 400 or 1500 does not. The total is ignored
// unless isTotalThreshold is set.
bool _ads_manager::isMemoryAvailable(int currentThreshold, bool isTotalThreshold,
                                     int totalThreshold) const {
    const CheckForLowMemory* memory = CheckForLowMemory::insCheckForLowMemory.get();
    if (!memory) return false;
    if (memory->currentMemeory <= currentThreshold) return false;
    return !isTotalThreshold || memory->totalMemory > totalThreshold;
}

// ---- showing and rewarding ----

void _ads_manager::ShowRewardedVideo() {
    try {
        if (!isMemoryAvailable(kMemoryThreshold, false, 0)) {
            NoVideoAvailble();
        } else if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
            ClearReOpenSwitchCounter();
            LogRewardedShown();
            // Counted at the hand-over, so a video that then fails adds one to shown and one to
            // failed.
            ++stats.shown;
            rewardEarned_ = false;
            rewardBasedVideo->Show();
        } else if (!isAdsInitilized) {
            NoVideoAvailble();
        } else if (isMemoryAvailable(kMemoryThreshold, true, kTotalMemoryThreshold) &&
                   services_.fallback) {
            ClearReOpenSwitchCounter();
            ++stats.shown;
            // Unlike the primary path, this one does not log the video here; OnShowComplete does
            // so when the video ends.
            services_.fallback->Show(myPlacementId);
        } else {
            NoVideoAvailble();
        }
    } catch (const std::exception&) {
    }
}

void _ads_manager::OnShowComplete(const std::string& placement, engine::ShowCompletionState state) {
    // Results for other placements are ignored. Anything but Completed, such as a skip, counts as
    // closed early and pays nothing.
    if (placement != myPlacementId) return;
    LogRewardedShown();
    if (state == engine::ShowCompletionState::Completed) {
        ++stats.watched;
        GetReward();
    } else {
        ++stats.closedEarly;
    }
}

void _ads_manager::OnShowFailure(const std::string& placement, const std::string& /*message*/) {
    ++stats.failed;
    try {
        // Loads the placement again so that a later request can find a video.
        if (services_.fallback) services_.fallback->Load(placement);
    } catch (const std::exception&) {
    }
}

void _ads_manager::GetReward() {
    try {
        if (engine::Scenes::ActiveBuildIndex() == kMenuScene) {
            engine::Time::SetTimeScale(1);
            // Walks the enum from 0 to the last menu entry and stops at the first handler that
            // acted. A new menu branch must stand within that range in RewardBranch, or this loop
            // will not reach it.
            for (int b = 0; b <= static_cast<int>(RewardBranch::isWatchVideoGetFreeCharacterCustom);
                 ++b)
                if (Run(static_cast<RewardBranch>(b))) return;
            return;
        }
        // Outside the menu there are three separate groups, and one group acting does not stop the
        // next. The rematch is tried only if the doubler did nothing, the revive is tried
        // regardless, and the skip only if the failed screen's revive did nothing. A handler that
        // throws ends the whole sequence.
        if (!Run(RewardBranch::isCashDoublerClicked)) Run(RewardBranch::isFreeRematch);
        Run(RewardBranch::isRevive);
        if (!Run(RewardBranch::failScreenRevive)) Run(RewardBranch::failScreenSkip);
    } catch (const std::exception& e) {
        engine::Log(std::string("Exception :") + e.what());
    }
}

void _ads_manager::NoVideoAvailble() {
    ++stats.noVideo;
    if (engine::Scenes::ActiveBuildIndex() == kMenuScene) {
        Show(NoVideoNotice::menuExtras);
        return;
    }
    // The failed screen is asked only when the complete screen had no pending request.
    if (!Show(NoVideoNotice::completeScreen)) Show(NoVideoNotice::failScreen);
}

// ---- focus, pause and the counters ----

void _ads_manager::OnApplicationFocus(bool focused) {
    if (!focused) {
        // The scale is saved rather than assumed to be 1, so a game paused at 0 comes back still
        // paused.
        _last_time_scale = engine::Time::timeScale();
        engine::Time::SetTimeScale(kOutOfFocusTimeScale);
    } else {
        engine::Time::SetTimeScale(_last_time_scale);
    }
    isUserHaveInternet = Reachable();
}

void _ads_manager::OnApplicationPause(bool paused) {
    if (paused) {
        engine::AudioListener::pause = true;
        return;
    }
    try {
        engine::AudioListener::pause = false;
        if (CustomEventsManager* events = CustomEventsManager::Instance())
            events->ApplicationResumed();
    } catch (const std::exception& e) {
        engine::Log(std::string("Exception :") + e.what());
    }
}

void _ads_manager::ClearReOpenSwitchCounter() {
    CustomEventsManager::DontCountNextReturn();
}

void _ads_manager::LogRewardedShown() {
    if (CustomEventsManager* events = CustomEventsManager::Instance()) events->IfRewardedShown();
}

// ---- the app-open advertisement ----

void _ads_manager::LoadAppOpenAd() {
    if (!services_.primary) return;
    try {
        services_.primary->LoadAppOpenAd(
            _primary_app_open_ad, engine::ScreenOrientation::LandscapeLeft,
            [this](std::unique_ptr<engine::AppOpenAd> loaded, const std::string& /*error*/) {
                if (!loaded) {
                    engine::Log("Failed to load the ad. (reason: {0})");
                    return;
                }
                engine::Log("Coming into Load App Open");
                // An older advertisement is parked first, because assigning over it would delete
                // it on the spot.
                if (ad) Retire(std::move(ad));
                ad = std::move(loaded);
                ShowAppOpenAdIfAvailable();
            });
    } catch (const std::exception&) {
    }
}

void _ads_manager::ShowAppOpenAdIfAvailable() {
    if (!ad) return;
    try {
        ad->OnAdDidDismissFullScreenContent = [this] {
            engine::Log("Closed app open ad");
            // Retiring keeps the advertisement, and with it this callback, alive for the hand-over
            // that follows.
            Retire(std::move(ad));
            HandOverSplash();
        };
        ad->OnAdFailedToPresentFullScreenContent = [this](const std::string& message) {
            engine::Log("Failed to present the ad (reason: " + message + ")");
            Retire(std::move(ad));
            HandOverSplash();
        };
        ad->OnAdDidPresentFullScreenContent = [this] {
            engine::Log("Displayed app open ad");
            HandOverSplash();
        };
        ad->OnAdDidRecordImpression = [] { engine::Log("Recorded ad impression"); };
        ad->OnPaidEvent = [](long long) {};
        engine::Log("Coming into Show OpenAd");
        // Must be tested before HandOverSplash, which sets the flag itself. A late advertisement
        // stays in ad with its callbacks set and is not shown.
        if (AppOpenTimesUp) return;
        HandOverSplash();
        ad->Show();
    } catch (const std::exception&) {
    }
}

// One advertisement can get here three times: before Show, when it is presented and when it is
// dismissed. The registered function must therefore bear repeated calls.
void _ads_manager::HandOverSplash() {
    if (g_splashHandOver) g_splashHandOver();
    // The splash sets this itself; a splash that is gone has moved on as well.
    AppOpenTimesUp = true;
}

// There is one slot for each kind, so retiring a second video before the next Update deletes the
// first one immediately.
void _ads_manager::Retire(std::unique_ptr<engine::RewardedVideoAd> video) {
    retiredVideo_ = std::move(video);
}

void _ads_manager::Retire(std::unique_ptr<engine::AppOpenAd> advert) {
    retiredAdvert_ = std::move(advert);
}

}  // namespace game
