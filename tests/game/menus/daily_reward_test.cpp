// The seven-day calendar: it opens itself when a day is due, claims pay once, and neither a clock
// set back nor a damaged claim time gives more than the rules allow.
#include "engine/base/log.h"
#include "engine/platform/date_time.h"
#include "game/menus/mm_daily_reward.h"
#include "game/menus/new_bike_selection_script.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

// The key under which the claim time is stored as text. The tests write and read it directly, to
// set up past claims and to see what a claim saves.
constexpr const char* kClaimTime = "Reward_Claim_Datetime";

class DailyRewardTest : public MenuTest {
  protected:
    // Freezes the clock at noon, so a stored claim time can be compared exactly with now.
    DailyRewardTest() {
        now = engine::DateTime::FromLocal(2026, 12, 24, 12, 0, 0);
        engine::DateTime::SetNowOverride(now);
    }
    // The override is static and would otherwise carry over into later tests in the same process.
    ~DailyRewardTest() override { engine::DateTime::SetNowOverride(std::nullopt); }
    // Dereferences whatever the search finds, so a calendar must already exist, as it does after
    // OpenMenu.
    MM_DailyReward& reward() { return *world.FindObjectOfType<MM_DailyReward>(); }
    engine::DateTime now;
};

TEST_F(DailyRewardTest, TheFirstVisitOpensDayOneAndAClaimPaysAndClosesTheCalendar) {
    OpenMenu();
    EXPECT_EQ(Current(), "Home");
    Run(1.5f);
    ASSERT_EQ(Current(), "DailyRewardView");
    EXPECT_FALSE(Shown("Back"));  // the calendar is forced open
    // Read before the click, so the check below measures only what the claim paid.
    const int cash = record().currentCash.cash;
    driver.Click("Day1/Claim");
    Run(0.02f);
    EXPECT_EQ(record().currentCash.cash, cash + 1000);
    EXPECT_EQ(record().dailyRewardNumber, 2);
    EXPECT_EQ(engine::Prefs::GetString(kClaimTime), now.ToString());
    EXPECT_TRUE(Shown("Day1/Claimed"));
    Run(1.4f);
    EXPECT_EQ(Current(), "Home");
    EXPECT_TRUE(Shown("Back"));
}

TEST_F(DailyRewardTest, ADayOpensOnlyOnceItsDelayHasPassedSinceTheLastClaim) {
    struct Case {
        double hoursSinceClaim;
        // The hours are subtracted from now, so -24 stores a claim time one day in the future.
        bool opens;
    } cases[] = {{25, true}, {23.9, false}, {-24, false}};  // the last: a clock set back
    for (const Case& c : cases) {
        engine::Prefs::SetString(kClaimTime, now.AddSeconds(-c.hoursSinceClaim * 3600).ToString());
        OpenMenu();
        record().dailyRewardNumber = 3;  // after the store has loaded the record
        Run(1.6f);
        EXPECT_EQ(Current() == "DailyRewardView", c.opens) << c.hoursSinceClaim << " h";
        if (c.opens) {
            // With the number at 3, day 2 shows as claimed, day 3 can be claimed and day 4 is not
            // yet offered.
            EXPECT_TRUE(Shown("Day3/Claim"));
            EXPECT_TRUE(Shown("Day2/Claimed"));
            EXPECT_FALSE(Shown("Day4/Claim"));
        }
        // Clears the scene so that the next case opens a new menu and finds its own calendar.
        world.DestroySceneObjects(0, false);
    }
}

TEST_F(DailyRewardTest, AfterTheSeventhDayTheCalendarNeverOpensByItself) {
    engine::Prefs::SetString(kClaimTime, now.AddDays(-30).ToString());
    OpenMenu();
    // One past the last day. The claim is thirty days old, so the delay cannot be what keeps the
    // calendar shut.
    record().dailyRewardNumber = 8;
    Run(2);
    EXPECT_EQ(Current(), "Home");
}

TEST_F(DailyRewardTest, TheFirstClaimKeepsAStoredClaimTime) {
    const std::string older = now.AddDays(-3).ToString();
    engine::Prefs::SetString(kClaimTime, older);
    OpenMenu();
    Run(1.6f);
    // Called directly, without the button. Day 1 leaves an existing claim time as it is and does
    // not replace it with now.
    reward().DailyRewardClaimer(1);
    EXPECT_EQ(engine::Prefs::GetString(kClaimTime), older);
}

TEST_F(DailyRewardTest, ADamagedClaimTimeCountsAsNoClaimWithOneLogLine) {
    engine::Prefs::SetString(kClaimTime, "yesterday-ish");
    engine::LogCapture log;
    OpenMenu();
    record().dailyRewardNumber = 2;
    Run(1.6f);
    EXPECT_EQ(Current(), "DailyRewardView");
    int said = 0;
    // Counts the lines that quote the damaged text; a calendar that logged it again on each check
    // would give more than one.
    for (const std::string& l : log.lines())
        said += l.find("yesterday-ish") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(DailyRewardTest, TheBikeAndOutfitDaysGoThroughTheGarageAndGiveNothingWithoutIt) {
    OpenMenu();
    Run(1.6f);
    ASSERT_TRUE(NewBikeSelectionScript::bikeSelectionInstance);
    record().dailyRewardNumber = 3;
    reward().DailyRewardClaimer(3);
    EXPECT_EQ(record().bikeSelection.at(3).bikeNumber, 1);
    reward().DailyRewardClaimer(6);
    for (int owned : record().riderCustoms.totalPresetsValue)
        EXPECT_EQ(owned, 1);

    // Starts from a new record, so the bike and outfits given above cannot hide a gift made
    // without the garage.
    PrefrencesManager::ResetShared();
    world.DestroySceneObjects(0, false);
    Run(0.02f);
    ASSERT_FALSE(NewBikeSelectionScript::bikeSelectionInstance);  // no garage in the scene
    auto* alone = engine::GameObject::Create("calendar")->AddComponent<MM_DailyReward>();
    // This calendar is created outside the menu, so the test hands it the record itself.
    alone->prefs = &record();
    record().dailyRewardNumber = 3;
    alone->DailyRewardClaimer(3);
    alone->DailyRewardClaimer(6);
    // Each claim moves the number on by one, from 3 to 4 to 5, even though nothing is given. It is
    // not set from the claimed day, which would have made it 7.
    EXPECT_EQ(record().dailyRewardNumber, 5);
    EXPECT_EQ(record().bikeSelection.at(3).bikeNumber, 0);
    EXPECT_EQ(record().riderCustoms.totalPresetsValue.at(4), 0);
}

TEST_F(DailyRewardTest, TheSeventhDayOpensEverything) {
    OpenMenu();
    Run(1.6f);
    record().dailyRewardNumber = 7;
    reward().DailyRewardClaimer(7);
    const PrefrencesManager& p = record();
    EXPECT_TRUE(p.isEverythingUnlocked);
    EXPECT_EQ(p.dailyRewardNumber, 8);
    // Walks every mode, environment, level and star, so a single entry left locked fails the test.
    for (const Mode& m : p.mode)
        for (const Enviroment& e : m.enviroment) {
            EXPECT_EQ(e.environmentUnlocked, 1);
            for (const Level& l : e.levels)
                for (int s : l.totalStar.star)
                    EXPECT_EQ(s, 1);
        }
    for (const BikeSelection& b : p.bikeSelection) {
        EXPECT_EQ(b.bikeNumber, 1);
        for (int c : b.bodyColors)
            EXPECT_EQ(c, 1);
    }
}

}  // namespace
}  // namespace game::test
