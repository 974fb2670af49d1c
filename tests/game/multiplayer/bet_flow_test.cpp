// The menu's way into a bet race and a multiplayer race: the stake taken and saved, the
// player's details with the empty-name alert, and the search handing over to the race.
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../menus/menu_fixture.h"
#include "engine/platform/analytics.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/multiplayer/multiplayer_coins_handler.h"
#include "game/progress/progress_store.h"

namespace game::test {
namespace {

// Puts a recording analytics service behind the menu, so a test can count what was logged. The
// service is set by pointer to a member of this fixture, so TearDown takes it out before the menu
// is torn down and before the recorder is destroyed.
class BetFlowTest : public MenuTest {
  protected:
    void SetUp() override { engine::Analytics::SetService(&events); }
    void TearDown() override {
        engine::Analytics::SetService(nullptr);
        MenuTest::TearDown();
    }
    // The online bet view, as the mode view's card opens it.
    void OpenBets() {
        OpenMenu();
        NewModeManager::ins->OnlineBetSystem();
        Run(0.1f);
        ASSERT_EQ(Current(), "OnlineBetView");
    }
    // The cash of the stored record.
    int StoredCash() {
        // Reads the saved JSON and not the live record, so a change of cash that was never saved
        // shows up as a difference. A missing record or key gives -1, which cannot be mistaken for
        // a balance of 0.
        const auto j = nlohmann::json::parse(engine::Prefs::GetString(prefkeys::kPrefsData, "{}"));
        return j.value("currentCash", nlohmann::json::object()).value("cash", -1);
    }
    // Counts the events of one stake. The whole parameter list is compared, so an event with a
    // further parameter, or with another key than level_index, does not count. The value under
    // that key is the stake, not a level.
    int BetEvents(int stake) {
        int n = 0;
        for (const auto& e : events.events())
            n += e.name == "bet_amount" &&
                 e.parameters == std::vector<std::pair<std::string, int>>{{"level_index", stake}};
        return n;
    }
    // The player's name on the search panel.
    std::string PlayerShown() {
        return driver.Find("Searching/Panel/PlayerName")->GetComponent<engine::Text>()->text();
    }
    void TypeName(const std::string& name) {
        Click("NameEntry/Panel/Name");
        auto* field = driver.Find("NameEntry/Panel/Name")->GetComponent<engine::InputField>();
        // Emptied first, because the field may hold an earlier name and the typed letters would
        // otherwise join it. With an empty string to type, the field simply stays blank.
        field->SetText("");
        driver.Type(name);
        Run(0.02f);
    }

    engine::RecordingAnalytics events;
};

TEST_F(BetFlowTest, AStakeAboveTheCashShowsTheNoticeAndTakesNothing) {
    OpenBets();
    // The three values are set just before the click, so any write by the refused bet would show:
    // 1000 is below the stake of 2500, 7 is a level to be kept and 0 means no stake was recorded.
    record().currentCash.cash = 1000;
    record().lastSelecteLevel = 7;
    record().betAmount = 0;
    Click("Bet2500");
    EXPECT_TRUE(Shown("NotEnoughCash")) << "the garage's notice";
    EXPECT_EQ(record().currentCash.cash, 1000);
    EXPECT_EQ(record().betAmount, 0);
    EXPECT_EQ(record().lastSelecteLevel, 7);
    EXPECT_FALSE(Shown("NameEntry"));
    EXPECT_FALSE(Shown("BetSearch"));
    EXPECT_EQ(BetEvents(2500), 1) << "reported all the same";
}

// The boundary case: 1000 - 1000 leaves 0, so a stake equal to the cash must be accepted and only
// a larger one refused.
TEST_F(BetFlowTest, AStakeEqualToTheCashIsTakenAndSavedAtOnce) {
    OpenBets();
    record().currentCash.cash = 1000;
    // Starts away from 0, so that the check below proves the bet itself moved the environment back
    // to the desert.
    record().lastSelecteEnvironment = 2;
    Click("Bet1000");
    EXPECT_EQ(record().currentCash.cash, 0);
    EXPECT_EQ(record().betAmount, 1000);
    EXPECT_EQ(StoredCash(), 0) << "saved before anything else happens";
    EXPECT_EQ(record().lastSelecteEnvironment, 0);
    EXPECT_GE(record().lastSelecteLevel, 0);
    EXPECT_LT(record().lastSelecteLevel, 15);
    EXPECT_TRUE(Shown("NameEntry")) << "the first bet asks for the player's details";
    EXPECT_EQ(BetEvents(1000), 1);
}

TEST_F(BetFlowTest, EveryBetRacePlaysOneOfTheFirstFifteenDesertLevels) {
    OpenBets();
    // With the details marked as entered, a bet goes to the search without opening the name entry.
    record().isMultiplayer_Data_Entered = true;
    // The button's own handler: the search it opens covers the buttons.
    auto* bets = View("OnlineBetView")->GetComponent<MultiplayerCoinsHandler>();
    ASSERT_NE(bets, nullptr);
    std::set<int> levels;
    for (int i = 0; i < 60; ++i) {
        // Refilled for each bet, since an accepted stake of 500 takes the whole 500. Without this
        // the second bet would be refused and no further level drawn.
        record().currentCash.cash = 500;
        bets->CheckforCoins(500);
        levels.insert(record().lastSelecteLevel);
    }
    EXPECT_EQ(record().currentCash.cash, 0);
    EXPECT_GE(*levels.begin(), 0);
    EXPECT_LE(*levels.rbegin(), 14);
    EXPECT_GT(levels.size(), 8u);
}

TEST_F(BetFlowTest, AnEmptyNameShowsTheAlertAndStops) {
    OpenBets();
    record().playerNameForMultiPlayer = "";
    Click("Bet500");
    ASSERT_TRUE(Shown("NameEntry"));
    EXPECT_FALSE(Shown("NameAlert"));
    // A name of spaces counts as empty. Both rounds must leave the stored name and the country key
    // untouched, so Continue has to check the name before it stores anything.
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + blank + "'");
        TypeName(blank);
        Click("Continue");
        EXPECT_TRUE(Shown("NameAlert"));
        EXPECT_TRUE(Shown("NameEntry"));
        EXPECT_FALSE(Shown("BetSearch"));
        EXPECT_FALSE(Shown("Searching"));
        EXPECT_EQ(record().playerNameForMultiPlayer, "");
        EXPECT_FALSE(engine::Prefs::HasKey("playerCountry"));
    }
}

// Follows one bet from the button to the loaded race. The stake is taken at the click, 3000 - 1000
// = 2000, and the last check shows that neither the details nor the search nor the loading takes
// it a second time.
TEST_F(BetFlowTest, TheDetailsAreKeptAndTheSearchHandsOverToTheRace) {
    OpenBets();
    record().currentCash.cash = 3000;
    Click("Bet1000");
    ASSERT_TRUE(Shown("NameEntry"));
    EXPECT_EQ(driver.Find("NameEntry/Panel/Country")->GetComponent<engine::Dropdown>()->value(), 0)
        << "no country chosen yet";
    TypeName("Dusty");
    Click("NameEntry/Panel/Country");
    Click("Item 6");
    Click("Continue");
    EXPECT_EQ(record().playerNameForMultiPlayer, "Dusty");
    // The dropdown's index is stored as it is: Item 6 becomes 6, the same index that
    // countries::Name takes for the search panel.
    EXPECT_EQ(engine::Prefs::GetInt("playerCountry", -1), 6);
    EXPECT_FALSE(Shown("NameEntry"));
    ASSERT_TRUE(Shown("Searching"));
    EXPECT_EQ(PlayerShown(), "Dusty");
    EXPECT_EQ(driver.Find("Searching/Panel/PlayerFlagGroup/Country")
                  ->GetComponent<engine::Text>()
                  ->text(),
              countries::Name(6));
    // Offline here: the bot at 3 s, the loading view at 4 s, the race a little later.
    Run(3.1f);
    // At 3.1 s the search has ended but the hand-over has not begun. The following runs bring the
    // time to 4.1 s, just past the opening of the loading view, and then to 5.4 s, when the race
    // scene is active.
    EXPECT_EQ(findMultiPlayer::OpponentName(), "CPU");
    Run(1.0f);
    EXPECT_EQ(Current(), "Loading");
    EXPECT_FALSE(Shown("Searching")) << "out of the loading view's way";
    Run(1.3f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 4) << "the desert's race";
    // This mode number and the scene index above are both 4 but independent: the desert's scene is
    // also loaded in mode 2.
    EXPECT_EQ(record().lastSelectedMode, 4);
    EXPECT_EQ(record().currentCash.cash, 2000);
}

TEST_F(BetFlowTest, TheFirstMultiplayerLevelAsksForTheDetailsAndLaterOnesSearch) {
    OpenMenu();
    record().lastSelectedMode = 2;
    record().lastSelecteEnvironment = 0;
    LevelSelectionManager::ins->SelectionLevelNumber(3);
    Run(0.1f);
    EXPECT_TRUE(Shown("NameEntry"));
    TypeName("Rook");
    Click("Continue");
    EXPECT_TRUE(Shown("Searching"));
    // The country was never touched, so Continue stores the dropdown's first entry, 0, rather than
    // leaving the key out.
    EXPECT_EQ(engine::Prefs::GetInt("playerCountry", -1), 0);
    buttons().Back();
    Run(0.1f);
    LevelSelectionManager::ins->SelectionLevelNumber(4);
    Run(0.1f);
    EXPECT_FALSE(Shown("NameEntry"));
    EXPECT_TRUE(Shown("Searching"));
    EXPECT_EQ(PlayerShown(), "Rook");
}

TEST_F(BetFlowTest, AMultiplayerRaceLoadsTheChosenEnvironmentsScene) {
    struct Case {
        int environment, level, scene;
    };
    // In these cases the scene index is the environment plus 4: 0 gives 4, 2 gives 6 and 3 gives
    // 7. The two levels of environment 3 show that the level does not change the scene.
    for (const Case c : {Case{0, 5, 4}, Case{2, 3, 6}, Case{3, 0, 7}, Case{3, 1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.environment << ":" << c.level);
        // Opened anew in each round, because the round before ended in a race scene.
        OpenMenu();
        record().lastSelectedMode = 2;
        record().lastSelecteEnvironment = c.environment;
        record().isMultiplayer_Data_Entered = true;
        LevelSelectionManager::ins->SelectionLevelNumber(c.level);
        Run(0.1f);
        ASSERT_TRUE(Shown("Searching"));
        Run(5.3f);  // offline: the bot at 3 s, loading at 4 s
        EXPECT_EQ(world.scenes().activeSceneBuildIndex(), c.scene);
        EXPECT_EQ(record().lastSelecteLevel, c.level);
    }
}

TEST_F(BetFlowTest, DetailsClosedWithoutANameLeaveTheRiderNamedRider) {
    OpenMenu();
    record().lastSelectedMode = 2;
    LevelSelectionManager::ins->SelectionLevelNumber(0);
    Run(0.1f);
    ASSERT_TRUE(Shown("NameEntry"));
    buttons().Back();
    Run(0.1f);
    LevelSelectionManager::ins->SelectionLevelNumber(1);  // not asked again
    Run(0.1f);
    ASSERT_TRUE(Shown("Searching"));
    EXPECT_EQ(PlayerShown(), "RIDER");
    EXPECT_EQ(record().playerNameForMultiPlayer, "");
}

}  // namespace
}  // namespace game::test
