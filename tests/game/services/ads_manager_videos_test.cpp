// The advertising manager with the game's own video services: its start-up on launch delays,
// the memory and network gates, the fallback service, videos closed early or watched, the
// app-open advertisement and the audio pause.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "game/content/check_for_low_memory.h"
#include "game/services/ads_manager.h"
#include "game/services/custom_events_manager.h"
#include "game/services/local_video_ads.h"
#include "game/services/service_settings.h"
#include "game/services/video_reel_screen.h"
#include "tests/support/video_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The scene index decides which requests the manager considers: the menu ones in scene 1, the
// level ones in scene 4.
constexpr int kMenu = 1, kLevel = 4;

// Stand-ins for two screens' requests: each branch clears its flag and counts its reward.
bool cashPending = false, characterPending = false, revivePending = false;
int cashPaid = 0, characterPaid = 0, revivePaid = 0, noticesShown = 0;
// False tells that no such request was waiting. The flag goes down with the payment, so a second
// call pays nothing until the request is raised again.
bool PayCash() {
    if (!cashPending) return false;
    cashPending = false;
    ++cashPaid;
    return true;
}
bool PayCharacter() {
    if (!characterPending) return false;
    characterPending = false;
    ++characterPaid;
    return true;
}
bool PayRevive() {
    if (!revivePending) return false;
    revivePending = false;
    ++revivePaid;
    return true;
}
// Looks at no request and accepts each call, so noticesShown counts how often the manager asked
// for a notice.
bool Notice() {
    ++noticesShown;
    return true;
}

// A primary service without network (its video never loads) and a fallback service whose
// videos end as `fallbackOutcome` says.
ForcedVideoOutcome fallbackOutcome = ForcedVideoOutcome::Complete;
// Works on copies of the defaults, which leaves the shared options as they are. The outcome is
// read when the services are built, so a test has to set fallbackOutcome before it opens a scene.
VideoServices PrimaryOfflineFallbackOnline() {
    LocalVideoOptions offline = LocalVideoDefaults(), online = LocalVideoDefaults();
    offline.network = [] { return false; };
    online.forced = fallbackOutcome;
    return {std::make_unique<LocalPrimaryAds>(offline), std::make_unique<LocalFallbackAds>(online)};
}

// Runs the manager with the local video services in a world stepped by hand, so launch delays and
// whole videos pass in simulated time. Reward callbacks, statistics, settings and device state are
// shared by the process; SetUp puts the ones used here into a known state.
class AdsManagerVideosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Device::SetReachabilityMode(ReachabilityMode::On);
        cashPending = characterPending = revivePending = false;
        cashPaid = characterPaid = revivePaid = noticesShown = 0;
        _ads_manager::stats = {};
        _ads_manager::SetRewardBranch(RewardBranch::addCash, &PayCash);
        _ads_manager::SetRewardBranch(RewardBranch::isWatchVideoGetFreeCharacter, &PayCharacter);
        _ads_manager::SetRewardBranch(RewardBranch::isRevive, &PayRevive);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::menuExtras, &Notice);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::failScreen, &Notice);
        // The memory check is created ahead of the manager in each scene. The events object is
        // made only if there is none yet, so its counters carry on from one scene to the next.
        for (int index : {kMenu, kLevel})
            world.scenes().Register(index, "scene" + std::to_string(index), [] {
                GameObject::Create("Memory Check")->AddComponent<CheckForLowMemory>();
                if (!CustomEventsManager::Instance())
                    GameObject::Create("Events")->AddComponent<CustomEventsManager>();
                GameObject::Create("Ads")->AddComponent<_ads_manager>();
            });
    }
    void TearDown() override {
        for (RewardBranch b : {RewardBranch::addCash, RewardBranch::isWatchVideoGetFreeCharacter,
                               RewardBranch::isRevive})
            _ads_manager::SetRewardBranch(b, nullptr);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::menuExtras, nullptr);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::failScreen, nullptr);
        // The factory and the hand-over are set by single tests but cleared here, so they are also
        // removed when such a test stops at a failed assertion.
        _ads_manager::SetServiceFactory(nullptr);
        _ads_manager::SetSplashHandOver(nullptr);
        Device::SetReachabilityMode(ReachabilityMode::Automatic);
    }
    // The zero-length frame lets the new objects run once without moving the clock, so the delays
    // measured afterwards start from zero.
    _ads_manager* Open(int scene) {
        world.scenes().LoadSceneNow(scene);
        world.Frame(0);
        return _ads_manager::Instance();
    }
    // The memory figures the check read (MB).
    static void Memory(int available, int total) {
        CheckForLowMemory* m = CheckForLowMemory::insCheckForLowMemory.get();
        // Stops the check's own scheduled calls, so that they cannot replace the figures written
        // below.
        m->CancelInvoke();
        m->currentMemeory = available;
        m->totalMemory = total;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count: 0.06 s is 3 frames of 0.02 s, and a
        // product falling just under 3 would otherwise be cut to 2.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // Null while no video is on screen, which is how the tests tell whether one plays.
    static VideoReelScreen* Reel() { return World::Current().FindObjectOfType<VideoReelScreen>(); }

    // Declared before the world, so it is set up first and outlives the world on destruction.
    test::Videos videos{ForcedVideoOutcome::Viewer};
    World world;
};

}  // namespace

TEST_F(AdsManagerVideosTest, TheServicesStartOnTheirLaunchDelaysWhenNetworkAndMemoryAllow) {
    struct Case {
        const char* what;
        bool network;
        int available, total;
        bool rewardedVideo, fallbackStarted;
    };
    // The two services have different gates. With 400 MB available neither gets a video; with 1024
    // MB available on a device of 1500 MB the rewarded video loads but the fallback stays off.
    const Case cases[] = {
        {"plenty", true, 2048, 4096, true, true},
        {"no network", false, 2048, 4096, false, false},
        {"little memory", true, 400, 4096, false, false},
        {"a small device", true, 1024, 1500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device::SetReachabilityMode(c.network ? ReachabilityMode::On : ReachabilityMode::Off);
        _ads_manager* ads = Open(kLevel);
        ASSERT_NE(ads, nullptr);
        // Written before the first delay runs out, so the later steps already see this case's
        // figures.
        Memory(c.available, c.total);
        auto* primary = dynamic_cast<LocalPrimaryAds*>(ads->primary());
        auto* fallback = dynamic_cast<LocalFallbackAds*>(ads->fallback());
        ASSERT_TRUE(primary && fallback);
        Run(0.98f);
        EXPECT_FALSE(primary->isInitialized());
        Run(0.06f);  // 1.01 s
        // Depends on the network alone: with little memory the primary service still initializes,
        // and only its rewarded video is withheld.
        EXPECT_EQ(primary->isInitialized(), c.network);
        Run(6.4f);
        EXPECT_FALSE(ads->rewardBasedVideo);
        Run(0.14f);  // 7.51 s
        EXPECT_EQ(static_cast<bool>(ads->rewardBasedVideo), c.rewardedVideo);
        EXPECT_EQ(ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(), c.rewardedVideo);
        Run(0.9f);
        EXPECT_FALSE(ads->isAdsInitilized);
        Run(0.14f);  // 8.51 s
        // This flag follows the network even where memory keeps the fallback service from
        // starting.
        EXPECT_EQ(ads->isAdsInitilized, c.network);
        EXPECT_EQ(fallback->isInitialized(), c.fallbackStarted);
        Run(1.86f);
        EXPECT_FALSE(fallback->isLoaded(ads->myPlacementId));
        Run(0.1f);  // 10.51 s
        EXPECT_EQ(fallback->isLoaded(ads->myPlacementId), c.fallbackStarted);

        noticesShown = 0;
        revivePending = true;
        ads->ShowRewardedVideo();
        Run(0.05f);
        // One usable service is enough for a video; the notice appears only when both are out.
        const bool plays = c.rewardedVideo || c.fallbackStarted;
        EXPECT_EQ(Reel() != nullptr, plays);
        EXPECT_EQ(noticesShown, plays ? 0 : 1);
        // The manager outlives scene changes, so it is destroyed by hand and its instance
        // reference cleared. The next case then gets a new manager whose delays begin again.
        world.DestroySceneObjects(0, false);
        _ads_manager::_instance.reset();
    }
}

TEST_F(AdsManagerVideosTest, AVideoClosedEarlyLeavesItsRequestForTheNextVideoWatched) {
    _ads_manager* ads = Open(kMenu);
    test::Videos::Ready(world);
    characterPending = true;
    ads->ShowRewardedVideo();
    Run(0.1f);
    ASSERT_NE(Reel(), nullptr);
    // Closed about 0.1 s in, well before the end, so the character request must stay unpaid and
    // waiting.
    Reel()->Close();
    Run(0.1f);
    EXPECT_EQ(Reel(), nullptr);
    EXPECT_EQ(characterPaid, 0);
    EXPECT_TRUE(characterPending);
    // The next video is loaded at once after the close; the free cash comes first in the menu.
    cashPending = true;
    ads->ShowRewardedVideo();
    // The extra 0.1 s carries the run past the video's end, where the reward is paid.
    Run(test::Videos::kVideoSeconds + 0.1f);
    // One video pays one of the two menu requests: the cash wins although the character request
    // was raised earlier, and the character waits on.
    EXPECT_EQ(cashPaid, 1);
    EXPECT_EQ(characterPaid, 0);
    EXPECT_TRUE(characterPending);
    // The two videos shown split into one closed early and one watched; the events manager's count
    // below takes in both.
    EXPECT_EQ(_ads_manager::stats.shown, 2);
    EXPECT_EQ(_ads_manager::stats.closedEarly, 1);
    EXPECT_EQ(_ads_manager::stats.watched, 1);
    EXPECT_EQ(CustomEventsManager::Instance()->rewardedShownNumber, 2);
}

TEST_F(AdsManagerVideosTest, TheFallbackVideoPaysWhenWatchedAndNotWhenSkipped) {
    // Has to be in place before Open, as the manager gets its services from this factory.
    _ads_manager::SetServiceFactory(&PrimaryOfflineFallbackOnline);
    for (ForcedVideoOutcome outcome : {ForcedVideoOutcome::Complete, ForcedVideoOutcome::Close}) {
        const bool watched = outcome == ForcedVideoOutcome::Complete;
        SCOPED_TRACE(watched ? "completed" : "skipped");
        // Also set ahead of Open, because the factory copies it into the fallback's options.
        fallbackOutcome = outcome;
        revivePending = false;
        revivePaid = 0;
        _ads_manager::stats = {};
        _ads_manager* ads = Open(kLevel);
        test::Videos::Ready(world);
        // The video object exists even though its load failed, so its presence alone does not mean
        // it can be shown.
        ASSERT_TRUE(ads->rewardBasedVideo);
        EXPECT_FALSE(ads->rewardBasedVideo->IsLoaded());  // the primary video failed to load
        revivePending = true;
        ads->ShowRewardedVideo();
        // Long enough for a full video; the skipped one ends within the same time, so both
        // outcomes share the checks below.
        Run(test::Videos::kVideoSeconds + 0.1f);
        EXPECT_EQ(revivePaid, watched ? 1 : 0);
        EXPECT_EQ(revivePending, !watched);
        EXPECT_EQ(_ads_manager::stats.watched, watched ? 1 : 0);
        EXPECT_EQ(_ads_manager::stats.closedEarly, watched ? 0 : 1);
        // Shown once: the placement must be loaded again, and a show failure does that.
        ads->ShowRewardedVideo();
        Run(0.1f);
        // The statistics were reset for this outcome, so the 1 comes from the second request, made
        // while the placement was used up.
        EXPECT_EQ(_ads_manager::stats.failed, 1);
        EXPECT_TRUE(dynamic_cast<LocalFallbackAds*>(ads->fallback())->isLoaded(ads->myPlacementId));
        world.DestroySceneObjects(0, false);
        _ads_manager::_instance.reset();
    }
}

TEST_F(AdsManagerVideosTest, WithoutVideosEveryRequestShowsTheNotice) {
    struct Case {
        const char* what;
        ForcedVideoOutcome forced;
        const char* service;  // the settings' videoService
        int notices;
    };
    // A build without videos (by its settings or --videos none) says so at once; failing loads
    // fall back to a placement that fails to show too (and is loaded again), which says
    // nothing, as the services do.
    const Case cases[] = {
        {"none", ForcedVideoOutcome::None, "local", 1},
        {"a build without videos", ForcedVideoOutcome::Viewer, "none", 1},
        {"fail", ForcedVideoOutcome::Fail, "local", 0},
    };
    // A copy, because Set replaces the current settings during the loop and the original ones are
    // put back at the end.
    const ServiceSettings shipped = ServiceSettings::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the shared defaults, so it must come before Open builds the services from them.
        LocalVideoDefaults().forced = c.forced;
        ServiceSettings settings = shipped;
        settings.videoService = c.service;
        ServiceSettings::Set(settings);
        noticesShown = 0;
        _ads_manager::stats = {};
        _ads_manager* ads = Open(kMenu);
        test::Videos::Ready(world);
        // The expected notice count also tells which cases have no video service: in the first two
        // the primary is null, while with failing loads it exists.
        EXPECT_EQ(ads->primary() == nullptr, c.notices == 1);
        cashPending = true;
        ads->ShowRewardedVideo();
        Run(0.2f);
        EXPECT_EQ(Reel(), nullptr);
        EXPECT_EQ(cashPaid, 0);
        EXPECT_TRUE(cashPending);
        EXPECT_EQ(noticesShown, c.notices);
        EXPECT_EQ(_ads_manager::stats.noVideo, c.notices);
        // Each request ends in just one of the two counters: without a service noVideo is 1 and
        // failed 0, with failing loads it is the other way round.
        EXPECT_EQ(_ads_manager::stats.failed, 1 - c.notices);
        world.DestroySceneObjects(0, false);
        _ads_manager::_instance.reset();
    }
    ServiceSettings::Set(shipped);
}

TEST_F(AdsManagerVideosTest, ALateAppOpenAdvertisementIsKeptButNotShown) {
    // Static so that the lambda can count without a capture; it keeps its value between passes and
    // is therefore reset in each.
    static int handOvers = 0;
    _ads_manager::SetSplashHandOver([] { ++handOvers; });
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "in time");
        handOvers = 0;
        _ads_manager* ads = Open(kMenu);
        // Created after the scene is open, so it holds only messages logged from the load onward.
        LogCapture log;
        // Set before loading, since it decides whether the advertisement is shown when it arrives.
        ads->AppOpenTimesUp = late;
        ads->LoadAppOpenAd();
        Run(0.1f);
        // Only the late pass insists on a held advertisement, because the checks after the video
        // rely on it.
        ASSERT_TRUE(ads->ad || !late);
        EXPECT_TRUE(log.Contains("Coming into Load App Open"));
        EXPECT_TRUE(log.Contains("Coming into Show OpenAd"));
        EXPECT_EQ(log.Contains("Displayed app open ad"), !late);
        EXPECT_EQ(log.Contains("Recorded ad impression"), !late);
        EXPECT_EQ(Reel() != nullptr, !late);
        EXPECT_EQ(handOvers > 0, !late);
        // True in both passes: in the late one it was set above, in the other it has changed from
        // false while the advertisement was loaded and shown.
        EXPECT_TRUE(ads->AppOpenTimesUp);
        Run(test::Videos::kVideoSeconds + 0.1f);
        EXPECT_EQ(log.Contains("Closed app open ad"), !late);
        // By now the video's full length has passed. The one shown in time has been closed and let
        // go, the late one is still held.
        EXPECT_EQ(static_cast<bool>(ads->ad), late);  // a late one stays held
        world.DestroySceneObjects(0, false);
        _ads_manager::_instance.reset();
    }
}

TEST_F(AdsManagerVideosTest, PausingSilencesTheGameAndAVideoIsNoReOpen) {
    _ads_manager* ads = Open(kMenu);
    test::Videos::Ready(world);
    CustomEventsManager* events = CustomEventsManager::Instance();
    ads->OnApplicationPause(true);
    EXPECT_TRUE(AudioListener::pause);
    ads->OnApplicationPause(false);
    EXPECT_FALSE(AudioListener::pause);
    // The switch decides whether a return to the game adds to reOpenCounter. An ordinary return
    // leaves it on, and showing a video turns it off.
    EXPECT_TRUE(events->isReOpenSwitchCounter);  // the next return counts
    // Leaving for a video is not a return to count.
    cashPending = true;
    ads->ShowRewardedVideo();
    EXPECT_FALSE(events->isReOpenSwitchCounter);
    // Read after the video has started, so that only the return that follows could change it.
    const int reOpens = events->reOpenCounter;
    ads->OnApplicationPause(false);
    EXPECT_EQ(events->reOpenCounter, reOpens);
}
