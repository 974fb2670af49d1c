// The splash's wait: 9 s on the first launch, 3.5 s afterwards, ended early by an app-open
// advertisement; then the loading element hands over to the next scene.
#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "game/level/desert_intro_scene.h"
#include "game/menus/splash_manager.h"
#include "game/progress/progress_store.h"
#include "game/scenes/splash_scene.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

using SplashTest = MenuTest;

TEST_F(SplashTest, TheLogoStaysLongerOnTheFirstLaunch) {
    struct Case {
        int storedSessions;  // -1: a fresh install
        float wait;
    };
    for (const Case c : {Case{-1, 9.0f}, Case{1, 3.5f}, Case{6, 3.5f}}) {
        // Each launch is a new process: its own store, record and world.
        engine::Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        if (c.storedSessions >= 0) {
            engine::Prefs::SetInt("prefsDatacity", 1);
            PrefrencesManager stored = PrefrencesManager::InitialContent();
            stored.session_Count = c.storedSessions;
            engine::Prefs::SetString(prefkeys::kPrefsData, engine::ToJson(stored));
        }
        engine::EngineRuntime launch;
        engine::World& w = launch.world();
        RegisterGameScenes(w.scenes());
        engine::UiTestDriver ui(w);
        auto run = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
                w.Frame(0.02f);
        };
        auto shown = [&](const char* name) { return ui.Find(name) != nullptr; };
        engine::LogCapture log;
        w.scenes().LoadSceneNow(kSplashScene);
        run(c.wait - 0.1f);
        EXPECT_TRUE(shown("SplashLogo")) << c.storedSessions;
        EXPECT_FALSE(shown("Loading"));
        run(0.2f);
        EXPECT_FALSE(shown("SplashLogo")) << c.storedSessions;
        EXPECT_TRUE(shown("Loading"));
        EXPECT_EQ(log.Contains("Splash Start"), c.storedSessions < 0);
        run(1.6f);  // the hand-over: the introduction on the very first launch, else the menu
        EXPECT_EQ(w.scenes().activeSceneBuildIndex(),
                  c.storedSessions < 0 ? kIntroScene : kMenuScene)
            << c.storedSessions;
        w.DestroySceneObjects(0, false);
    }
}

TEST_F(SplashTest, AnAppOpenAdvertisementEndsTheWaitEarlyAndOnce) {
    engine::LogCapture log;
    world.scenes().LoadSceneNow(kSplashScene);
    Run(3.0f);
    SplashManager::ins->showLoadingHideSplash();
    EXPECT_TRUE(Shown("Loading"));
    Run(0.5f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), kSplashScene);
    Run(1.2f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), kIntroScene);  // a first launch
    int shown = 0;
    for (const std::string& l : log.lines())
        shown += l == "Coming into ShowLoading Hide Splash";
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace game::test
