// Going forward and back between the menu's views: the history, the quit panel at the bottom
// of it, a view asked for again, the play button's two ways and the window's close request.
#include "engine/platform/application.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

using ViewNavigationTest = MenuTest;

TEST_F(ViewNavigationTest, BackWithNothingToGoBackToOpensTheQuitPanel) {
    OpenMenu();
    ASSERT_EQ(Current(), "Home");
    UIViewManagers::ShowLast();  // an empty history: nothing happens
    EXPECT_EQ(Current(), "Home");
    EXPECT_TRUE(Shown("Home"));
    Click("Back");
    EXPECT_EQ(Current(), "QuitPanel");
    EXPECT_TRUE(Shown("TopBar"));
    Click("No");
    EXPECT_EQ(Current(), "Home");
    EXPECT_TRUE(views()._viewsHistory.empty());
}

TEST_F(ViewNavigationTest, PushingTheViewShownAddsNothingToTheHistory) {
    OpenMenu();
    buttons().NextViewToEnablePush(View("Home"));
    EXPECT_TRUE(views()._viewsHistory.empty());
    Click("Play");
    buttons().NextViewToEnablePush(View("ModeSelection"));
    EXPECT_EQ(views()._viewsHistory.size(), 1u);
    EXPECT_EQ(Current(), "ModeSelection");
}

TEST_F(ViewNavigationTest, AViewAlreadyOnTheHistoryMovesToItsTop) {
    OpenMenu();
    Click("Play");
    Click("Easy");
    Click("Desert");
    ASSERT_EQ(Current(), "LevelSelection");
    ASSERT_EQ(views()._viewsHistory.size(), 3u);  // home, modes, environments
    buttons().NextViewToEnablePush(View("ModeSelection"));
    EXPECT_EQ(Current(), "ModeSelection");
    ASSERT_EQ(views()._viewsHistory.size(), 3u);  // home, levels, modes: no second entry
    EXPECT_EQ(views()._viewsHistory[1]->gameObject()->name(), "LevelSelection");
    // Back returns where the player came from, then home, then (home being the last entry)
    // stays, then offers to quit; exactly one view is shown at every step.
    for (const char* expected : {"LevelSelection", "Home", "Home", "QuitPanel"}) {
        Click("Back");
        EXPECT_EQ(Current(), expected);
        int shown = 0;
        for (const auto& v : views()._ui_Views)
            shown += v->isShown() ? 1 : 0;
        EXPECT_EQ(shown, 1) << expected;
    }
}

TEST_F(ViewNavigationTest, TheFirstPlayOpensTheModesAndLaterOnesTheGarage) {
    for (bool playedOnce : {false, true}) {
        OpenMenu();
        record().isGamePlayedOnce = playedOnce;
        Click("Play");
        EXPECT_EQ(Current(), playedOnce ? "GarageView" : "ModeSelection");
        // From the garage, riding leads on to the modes.
        if (playedOnce) {
            Click("Ride");
            EXPECT_EQ(Current(), "ModeSelection");
        }
    }
}

TEST_F(ViewNavigationTest, EveryStepIsSaved) {
    OpenMenu();
    record().currentCash.cash = 4321;
    Click("Play");
    EXPECT_NE(engine::Prefs::GetString("prefsData").find("\"cash\":4321"), std::string::npos);
}

TEST_F(ViewNavigationTest, ClosingTheWindowGoesBackAndQuitsFromTheQuitPanel) {
    OpenMenu();
    Click("Play");
    EXPECT_TRUE(engine::Application::OfferCloseRequest());
    EXPECT_EQ(Current(), "Home");
    EXPECT_TRUE(engine::Application::OfferCloseRequest());
    EXPECT_EQ(Current(), "QuitPanel");
    EXPECT_FALSE(engine::Application::OfferCloseRequest());  // the game quits
    // A pop-up closes before the view changes.
    Click("No");
    Click("Play");
    Click("Easy");
    Click("Lava Locked");
    ASSERT_TRUE(Shown("MemoryNotice"));
    EXPECT_TRUE(engine::Application::OfferCloseRequest());
    EXPECT_FALSE(Shown("MemoryNotice"));
    EXPECT_EQ(Current(), "EnvironmentSelection");
}

TEST_F(ViewNavigationTest, TheQuitPanelQuitsAFewTenthsOfASecondLater) {
    OpenMenu();
    Click("Quit");
    engine::Application::ClearQuitRequest();
    Click("Yes");
    EXPECT_FALSE(engine::Application::quitRequested());
    Run(0.4f);
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::ClearQuitRequest();
}

}  // namespace
}  // namespace game::test
