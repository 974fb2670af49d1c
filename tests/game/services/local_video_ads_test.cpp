// The game's own video services report to the game as the advertising services do, on real
// time, from their tick: loads, shows, rewards, early closes and failures.
#include "game/services/local_video_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/services/video_reel_screen.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFrame = 0.02f;

class LocalVideoAdsTest : public ::testing::Test {
  protected:
    // The network callback reads offline each time it is called, not when the options are made, so
    // a test can cut the connection after the service has been built. It captures the fixture,
    // which must therefore outlive the service.
    LocalVideoOptions Options(ForcedVideoOutcome forced, bool network = true) {
        LocalVideoOptions o;
        o.forced = forced;
        o.loadSeconds = 0.5f;
        o.videoSeconds = 2.0f;
        o.appOpenSeconds = 1.0f;
        o.network = [this, network] { return network && !offline; };
        return o;
    }
    // Frames of the world and the service's tick, as the advertising manager gives them.
    template <class Service>
    void Run(Service& s, float seconds) {
        // The world moves before the service ticks, so each tick sees the reel as this frame left
        // it. A run of 0.6 s makes 30 steps, enough to pass the 0.5 s load.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Frame(kFrame);
            s.Tick(kFrame);
        }
    }
    static VideoReelScreen* Reel() { return World::Current().FindObjectOfType<VideoReelScreen>(); }

    World world;
    bool offline = false;
    std::vector<std::string> heard;
};

// Records the primary video's notifications in order.
void Listen(RewardedVideoAd& v, std::vector<std::string>& heard) {
    // The handlers keep a reference to the list, so it must outlive the video. They have to be set
    // before LoadAd, or the outcome of the load would go unheard.
    v.OnAdLoaded = [&heard] { heard.push_back("loaded"); };
    v.OnAdFailedToLoad = [&heard](const std::string& m) {
        heard.push_back("failed to load: " + m);
    };
    v.OnAdOpening = [&heard] { heard.push_back("opening"); };
    v.OnAdFailedToShow = [&heard](const std::string& m) {
        heard.push_back("failed to show: " + m);
    };
    v.OnUserEarnedReward = [&heard] { heard.push_back("reward"); };
    v.OnAdClosed = [&heard] { heard.push_back("closed"); };
}

struct FallbackEars : FallbackAdListener {
    std::vector<std::string>* heard = nullptr;
    void OnAdLoaded(const std::string& p) override { heard->push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, const std::string& m) override {
        heard->push_back("failed to load " + p + ": " + m);
    }
    void OnShowFailure(const std::string& p, const std::string& m) override {
        heard->push_back("show failure " + p + ": " + m);
    }
    void OnShowStart(const std::string& p) override { heard->push_back("start " + p); }
    void OnShowComplete(const std::string& p, ShowCompletionState s) override {
        // Indexed by the enum's number, so these names must stay in the order of
        // ShowCompletionState.
        const char* names[] = {"skipped", "completed", "unknown"};
        heard->push_back(std::string("complete ") + p + " " + names[static_cast<int>(s)]);
    }
};

}  // namespace

TEST_F(LocalVideoAdsTest, ARewardedVideoReportsAsItsServiceWould) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        ForcedVideoOutcome forced;
        bool network;
        bool viewerCloses;  // the close button, a second in
        V expect;
    };
    // A forced outcome overrides the viewer: in "forced to the end" the close button is pressed
    // and the reward still comes, while the same press under Viewer ends the video without one.
    // Show is called even after a failed load, so both failure rows expect two messages; without a
    // network the second one names the connection instead of the missing video.
    const Case cases[] = {
        {"watched", ForcedVideoOutcome::Viewer, true, false,
         V{"loaded", "opening", "reward", "closed"}},
        {"closed by the viewer", ForcedVideoOutcome::Viewer, true, true,
         V{"loaded", "opening", "closed"}},
        {"forced to the end", ForcedVideoOutcome::Complete, true, true,
         V{"loaded", "opening", "reward", "closed"}},
        {"forced closed", ForcedVideoOutcome::Close, true, false, V{"loaded", "opening", "closed"}},
        {"forced to fail", ForcedVideoOutcome::Fail, true, false,
         V{"failed to load: No fill", "failed to show: The video is not ready"}},
        {"no network", ForcedVideoOutcome::Viewer, false, false,
         V{"failed to load: No network connection", "failed to show: No network connection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        LocalPrimaryAds service(Options(c.forced, c.network));
        service.Initialize();
        auto video = service.CreateRewardedVideo("unit");
        Listen(*video, heard);
        video->LoadAd();
        EXPECT_TRUE(heard.empty());  // nothing from inside the request
        Run(service, 0.4f);
        EXPECT_FALSE(video->IsLoaded());
        // Loading takes 0.5 s, so it is still pending at 0.4 s and done at 0.6 s, just before the
        // show.
        Run(service, 0.2f);
        video->Show();
        Run(service, 1.0f);
        // The failing rows never open a reel, so the pointer has to be checked. A press here comes
        // halfway through the 2 s video, before the reward is earned.
        if (c.viewerCloses && Reel()) Reel()->Close();
        Run(service, 1.5f);
        EXPECT_EQ(heard, c.expect);
        EXPECT_EQ(Reel(), nullptr);  // the reel is gone once it has ended
    }
}

TEST_F(LocalVideoAdsTest, TheReelRunsOnRealTimeAndCanBeClosedOnlyWhenNotForced) {
    LocalPrimaryAds service(Options(ForcedVideoOutcome::Viewer));
    service.Initialize();
    auto video = service.CreateRewardedVideo("unit");
    Listen(*video, heard);
    video->LoadAd();
    Run(service, 0.6f);
    engine::Time::SetTimeScale(0.0001f);  // a frozen game does not hold the video up
    video->Show();
    Run(service, 1.0f);
    ASSERT_NE(Reel(), nullptr);
    // One second of a 2 s video is a progress of 0.5; on scaled time it would be about 0.00005.
    // The tolerance of 0.03 stands for 0.06 s, or three frames.
    EXPECT_NEAR(Reel()->progress(), 0.5f, 0.03f);
    EXPECT_TRUE(Reel()->closable());
    Run(service, 1.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    // The time scale is global, so it is put back before anything else runs.
    engine::Time::SetTimeScale(1);

    // Opened without a service, so only the reel's own rule is tested: Close has no effect while
    // the outcome is forced to Complete.
    VideoReelScreen* forced = VideoReelScreen::Open(1.0f, ForcedVideoOutcome::Complete);
    EXPECT_FALSE(forced->closable());
    forced->Close();
    EXPECT_EQ(forced->state(), VideoReelScreen::State::Playing);
}

TEST_F(LocalVideoAdsTest, TheFallbackPlacementReportsHowItsShowEnded) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        ForcedVideoOutcome forced;
        bool loadFirst, initialise, vanish;
        V expect;
    };
    const Case cases[] = {
        {"watched", ForcedVideoOutcome::Complete, true, true, false,
         V{"loaded p", "start p", "complete p completed"}},
        {"skipped", ForcedVideoOutcome::Close, true, true, false,
         V{"loaded p", "start p", "complete p skipped"}},
        {"gone with its world", ForcedVideoOutcome::Viewer, true, true, true,
         V{"loaded p", "start p", "complete p unknown"}},
        {"not loaded", ForcedVideoOutcome::Complete, false, true, false,
         V{"show failure p: The video is not ready"}},
        {"not started", ForcedVideoOutcome::Complete, true, false, false,
         V{"failed to load p: No fill", "show failure p: The video is not ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // Declared before the service that is given its address, so it is destroyed after it.
        FallbackEars ears;
        ears.heard = &heard;
        LocalFallbackAds service(Options(c.forced));
        service.SetListener(&ears);
        if (c.initialise) service.Initialize("game", true);
        // The "not started" row skips this but still calls Load, which then fails as if there were
        // no video to give.
        if (c.loadFirst) service.Load("p");
        Run(service, 0.6f);
        service.Show("p");
        Run(service, 1.0f);
        // Takes the reel away one second into its 2 s, with neither an end nor a close to report.
        // The show must still be completed, or the game would wait for it forever, so it is
        // reported as unknown.
        if (c.vanish) world.DestroySceneObjects(0, false);
        Run(service, 1.5f);
        EXPECT_EQ(heard, c.expect);
        // A placement plays once; the next show needs a new load.
        EXPECT_FALSE(service.isLoaded("p"));
    }
}

TEST_F(LocalVideoAdsTest, TheAppOpenAdvertisementLoadsPresentsAndIsDismissed) {
    LocalPrimaryAds service(Options(ForcedVideoOutcome::Viewer));
    std::unique_ptr<AppOpenAd> ad;
    // A value the callback has to overwrite: the empty error expected below then proves that it
    // ran, which a string empty from the start could not.
    std::string error = "none yet";
    service.LoadAppOpenAd("unit", ScreenOrientation::LandscapeLeft,
                          [&](std::unique_ptr<AppOpenAd> a, const std::string& e) {
                              ad = std::move(a);
                              error = e;
                          });
    Run(service, 0.6f);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(error, "");
    ad->OnAdDidPresentFullScreenContent = [this] { heard.push_back("presented"); };
    ad->OnAdDidRecordImpression = [this] { heard.push_back("impression"); };
    ad->OnAdDidDismissFullScreenContent = [this] { heard.push_back("dismissed"); };
    ad->Show();
    // Half of the 1 s the advertisement lasts, so it is shown but not yet dismissed; the next run
    // takes it to 1.1 s.
    Run(service, 0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"presented", "impression"}));
    Run(service, 0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"presented", "impression", "dismissed"}));

    // The same service is used again, so its network callback must notice the change by itself.
    offline = true;
    service.LoadAppOpenAd("unit", ScreenOrientation::LandscapeLeft,
                          [&](std::unique_ptr<AppOpenAd> a, const std::string& e) {
                              ad = std::move(a);
                              error = e;
                          });
    Run(service, 0.6f);
    // The first advertisement was still held here, so null shows that the failed load also called
    // back and replaced it.
    EXPECT_EQ(ad, nullptr);
    EXPECT_EQ(error, "No network connection");
}
