// The complete screen's SHARE button: it opens the share page, and the return after more than
// 5 s away pays the bonus, shows the note for 2 s and keeps the cash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/prefs.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/level/complete_stats.h"
#include "game/progress/progress_store.h"
#include "game/services/service_settings.h"
#include "tests/game/level/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

class ShareForCash : public ::testing::Test, public test::LevelScreens {
  protected:
    ShareForCash() {
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        DateTime::SetNowOverride(kNow);
    }
    ~ShareForCash() override {
        Application::SetUrlOpener(nullptr);
        DateTime::SetNowOverride(std::nullopt);
    }
    // Rides to the complete screen and returns the cash it left.
    int Complete() {
        Load(1, 0, 2);
        Step(2);
        hud->TaptoSkipButton();
        run()._mission_completed();
        Step(4.5f);
        EXPECT_NE(CompleteStats::insCompleteStats.get(), nullptr);
        return PrefrencesManager::Shared().currentCash.cash;
    }
    void AwayFor(double seconds) {
        world().SetApplicationFocused(false);
        Step(0.1f);
        DateTime::SetNowOverride(kNow.AddSeconds(seconds));
        world().SetApplicationFocused(true);
        Step(0.1f);
    }

    static inline const DateTime kNow = DateTime::FromLocal(2026, 12, 24, 18, 0, 0);
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ShareForCash, TheButtonSharesAndAReturnAfterTenSecondsPaysTwoThousand) {
    const int before = Complete();
    driver->Click("ShareButton");
    EXPECT_EQ(opened, std::vector<std::string>{ServiceSettings::Current().ShareAddress()});
    EXPECT_FALSE(Shown(driver->Find("SharePaid")));
    AwayFor(10);
    EXPECT_EQ(PrefrencesManager::Shared().currentCash.cash, before + 2000);
    EXPECT_TRUE(Shown(driver->Find("SharePaid")));
    const std::string stored = Prefs::GetString(prefkeys::kPrefsData);
    EXPECT_NE(stored.find("\"cash\":" + std::to_string(before + 2000)), std::string::npos);
    Step(2.2f);
    EXPECT_FALSE(Shown(driver->Find("SharePaid"))) << "the note goes after 2 s";
}

TEST_F(ShareForCash, AQuickReturnOrAnAbsenceWithoutSharingPaysNothing) {
    const int before = Complete();
    AwayFor(60);  // away without pressing share
    driver->Click("ShareButton");
    AwayFor(4);
    EXPECT_EQ(PrefrencesManager::Shared().currentCash.cash, before);
    EXPECT_FALSE(Shown(driver->Find("SharePaid")));
}

// Each label of the screen, the share note among them (shown only once paid), fits its box in
// the font it is drawn with: a text that does not fit spills out of its box, over its
// neighbours or off the screen.
TEST_F(ShareForCash, EveryLabelOfTheScreenFitsItsBox) {
    ASSERT_NE(Font::Default(), nullptr);
    Complete();
    std::vector<Text*> texts;
    CompleteStats::insCompleteStats->gameObject()->GetComponentsInChildren<Text>(texts, true);
    bool sawShareNote = false;
    for (Text* t : texts) {
        if (t->text().empty() || t->resizeTextForBestFit) continue;
        sawShareNote |= t->gameObject()->name() == "SharePaid";
        const UiRect box = ui_factory::RectOf(t->gameObject())->rect();
        const Vector2 needs = t->PreferredSize(t->wrap ? box.width : 0);
        EXPECT_LE(needs.x, box.width) << t->gameObject()->name() << " \"" << t->text() << "\"";
        EXPECT_LE(needs.y, box.height) << t->gameObject()->name() << " \"" << t->text() << "\"";
    }
    EXPECT_TRUE(sawShareNote);
}
