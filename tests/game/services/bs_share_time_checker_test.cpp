#include "game/services/bs_share_time_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/custom_events_manager.h"
#include "game/services/service_settings.h"

using namespace engine;
using namespace game;

namespace {

class ShareTimeCheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        MarkProgressLoaded(true);
        record().currentCash.cash = 500;
        DateTime::SetNowOverride(kPressed);
        world.scenes().Register(0, "complete", [] {
            GameObject* panel = GameObject::Create("SharePanel");
            panel->AddComponent<BS_ShareTimeChecker>();
            GameObject::Create("Events")->AddComponent<CustomEventsManager>();
        });
        world.scenes().LoadSceneNow(0);
        world.Frame(0.02f);
        checker = world.FindObjectOfType<BS_ShareTimeChecker>();
        ASSERT_NE(checker, nullptr);
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        Application::SetUrlOpener(nullptr);
    }
    static PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    // Leaves the game (focus lost), spends `seconds` away, comes back and draws a frame.
    void AwayFor(double seconds) {
        world.SetApplicationFocused(false);
        world.Frame(0.02f);  // a desktop window goes on drawing while the player is away
        world.Frame(0.02f);
        DateTime::SetNowOverride(kPressed.AddSeconds(seconds));
        world.SetApplicationFocused(true);
        world.Frame(0.02f);
    }

    static inline const DateTime kPressed = DateTime::FromLocal(2026, 12, 24, 15, 0, 0);
    World world;
    BS_ShareTimeChecker* checker = nullptr;
};

}  // namespace

TEST_F(ShareTimeCheckerTest, TheWholeTimeAwayDecidesTheBonus) {
    struct Case {
        double secondsAway;
        bool pays;
    } cases[] = {
        {4, false},   {5, false},  // more than 5 s is needed
        {6, true},    {10, true},
        {64, true},  // a minute and 4 s: the whole time counts, not its seconds
        {70, true},   {3605, true},
        {-30, false},  // the clock was set back meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAway);
        EXPECT_EQ(BS_ShareTimeChecker::Pays(c.secondsAway), c.pays);
        record().currentCash.cash = 500;
        SaveProgress(record());
        DateTime::SetNowOverride(kPressed);
        checker->OnShareForCashClick();
        AwayFor(c.secondsAway);
        EXPECT_DOUBLE_EQ(checker->difference, c.secondsAway);
        EXPECT_EQ(record().currentCash.cash, c.pays ? 2500 : 500);
        // The bonus is saved with the record at once.
        EXPECT_EQ(Prefs::GetString(prefkeys::kPrefsData).find("\"cash\":2500") != std::string::npos,
                  c.pays);
        // Each press pays at most once: another trip away without pressing pays nothing.
        AwayFor(c.secondsAway + 100);
        EXPECT_EQ(record().currentCash.cash, c.pays ? 2500 : 500);
    }
}

TEST_F(ShareTimeCheckerTest, LosingFocusWithoutPressingSharePaysNothing) {
    AwayFor(30);
    EXPECT_EQ(record().currentCash.cash, 500);
    EXPECT_FALSE(checker->btnClicked);
    // A press that the panel forgets when it is shown again (a new complete screen) pays
    // nothing either.
    checker->OnShareForCashClick();
    checker->gameObject()->SetActive(false);
    checker->gameObject()->SetActive(true);
    AwayFor(30);
    EXPECT_EQ(record().currentCash.cash, 500);
}

TEST_F(ShareTimeCheckerTest, SharingOpensTheSharePageAndItsReturnIsNoReOpen) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ServiceSettings s;
    s.shareLink = "https://share.example/post";
    s.shareText = "Ride with me";
    s.linkForRateUs = "https://store.example/game";
    ServiceSettings::Set(s);
    CustomEventsManager* events = CustomEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->isReOpenSwitchCounter = true;
    EXPECT_TRUE(OpenSharePage());
    EXPECT_EQ(opened, std::vector<std::string>{s.ShareAddress()});
    EXPECT_FALSE(events->isReOpenSwitchCounter);
    // A share page that is not a web address is refused, not handed to the system.
    s.shareLink = "file:///etc/passwd";
    ServiceSettings::Set(s);
    EXPECT_FALSE(OpenSharePage());
    EXPECT_EQ(opened.size(), 1u);
    ServiceSettings::Set(ServiceSettings{});
}
