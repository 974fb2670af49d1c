// The first launch's app-open video: with network the splash asks for it 2.1 s in, it shows as
// soon as it has loaded and ends the splash's wait; the video stays over the next scene until
// it is over.
#include "engine/base/log.h"
#include "engine/platform/device.h"
#include "game/level/desert_intro_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/services/video_reel_screen.h"
#include "menu_fixture.h"
#include "tests/support/video_fixture.h"

namespace game::test {
namespace {

class AppOpenTest : public MenuTest {
  protected:
    AppOpenTest() {
        engine::Device::SetReachabilityMode(engine::ReachabilityMode::On);
        LocalVideoDefaults().loadSeconds = 0.5f;
        LocalVideoDefaults().appOpenSeconds = 3.0f;
    }
    static bool Playing() {
        return engine::World::Current().FindObjectOfType<VideoReelScreen>() != nullptr;
    }
    Videos videos{engine::ForcedVideoOutcome::Viewer};
};

TEST_F(AppOpenTest, TheFirstLaunchsVideoEndsTheSplashEarlyAndPlaysOverTheNextScene) {
    engine::LogCapture log;
    world.scenes().LoadSceneNow(kSplashScene);
    Run(2.5f);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(Shown("SplashLogo"));
    Run(0.2f);  // 2.1 s, then half a second to load
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(Shown("Loading"));  // the wait is over
    EXPECT_TRUE(log.Contains("Displayed app open ad"));
    Run(1.6f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), kIntroScene);
    EXPECT_TRUE(Playing());
    Run(1.5f);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(log.Contains("Closed app open ad"));
}

TEST_F(AppOpenTest, WithoutNetworkTheFirstLaunchWaitsItsFullTime) {
    engine::Device::SetReachabilityMode(engine::ReachabilityMode::Off);
    LocalVideoDefaults().network = nullptr;  // the services ask the device too
    engine::LogCapture log;
    world.scenes().LoadSceneNow(kSplashScene);
    Run(8.9f);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(Shown("SplashLogo"));
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: {0})"));
}

}  // namespace
}  // namespace game::test
