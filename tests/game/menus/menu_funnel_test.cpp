// The players' funnel through the menus: the play button, the chosen mode and environment
// (nothing for the city).
#include <string>
#include <vector>

#include "engine/platform/analytics.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

// Records the analytics events logged while the test clicks through the menus, and compares the
// standard ones with the expected steps. Steps returns what is new since its last call, so each
// check covers just the clicks before it.
class MenuFunnelTest : public MenuTest {
  protected:
    MenuFunnelTest() { engine::Analytics::SetService(&events); }
    // Unhooks the recorder before the events member is destroyed, so that Analytics does not keep
    // a pointer to it.
    ~MenuFunnelTest() override { engine::Analytics::SetService(nullptr); }
    // The funnel steps logged since the last call.
    std::vector<std::string> Steps() {
        std::vector<std::string> out;
        // The index moves past custom events too, so they are skipped once and not looked at
        // again.
        for (; seen < events.events().size(); ++seen)
            if (events.events()[seen].standard) out.push_back(events.events()[seen].name);
        return out;
    }
    engine::RecordingAnalytics events;
    std::size_t seen = 0;
};

using Names = std::vector<std::string>;

TEST_F(MenuFunnelTest, ThePlayButtonModesAndEnvironmentsAreFunnelStepsButTheCityIsNot) {
    OpenMenu();
    record().uniqueLevels = 10;  // the city is open
    record().mode[0].enviroment[1].environmentUnlocked = 1;
    // Discards whatever opening the menu logged.
    Steps();
    Click("Play");
    EXPECT_EQ(Steps(), Names{"play_button"});
    const struct {
        const char* mode;
        const char* environment;
        Names expected;
    } paths[] = {
        {"Easy", "Desert", {"easy_mode", "desert_env"}},
        {"Easy", "Lava", {"easy_mode", "lava_env"}},
        {"Easy", "City", {"easy_mode"}},
        {"Challenge", "Desert", {"challenge_mode", "desert_env"}},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(testing::Message() << p.mode << " " << p.environment);
        Click(p.mode);
        Click(p.environment);
        EXPECT_EQ(Current(), "LevelSelection");
        EXPECT_EQ(Steps(), p.expected);
        // Two steps back, through the environments to the modes, where the next path starts.
        Click("Back");
        Click("Back");
        EXPECT_EQ(Current(), "ModeSelection");
    }
    Click("OnlineBet");
    EXPECT_EQ(Steps(), Names{"online_bet_mode"});
}

}  // namespace
}  // namespace game::test
