/*
 * Checks which analytics events Analytics_Manager logs and that one instance of it lives on across
 * scenes. The fixture puts a recording service in the place of the real one, loads a small scene
 * that creates the manager, and hands each test the manager and a cursor over the recorded events.
 * Tests call the manager, then read the events back one at a time in the order they were logged.
 * The mode and environment reach the manager through the shared PrefrencesManager, so they must be
 * set before a level event is sent.
 */
#include "game/services/analytics_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"

using namespace engine;
using namespace game;

namespace {

// Members die in reverse order, so the world and the manager in it go before the recorder they
// report to.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    // Preferences are opened in memory before the shared manager is reset, so no test sees a mode
    // or environment left by another. The service is set before scene 0 loads, which means that
    // anything logged while the manager is being created would be recorded too.
    void SetUp() override {
        Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        Analytics::SetService(&events);
        world.scenes().Register(
            0, "first", [] { GameObject::Create("Analytics")->AddComponent<Analytics_Manager>(); });
        world.scenes().Register(1, "second", [] {});
        world.scenes().LoadSceneNow(0);
        manager = Analytics_Manager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // The service pointer is global while the recorder belongs to this fixture, so it is cleared
    // before the recorder goes.
    void TearDown() override { Analytics::SetService(nullptr); }

    // The one event logged since the last call, or nothing.
    std::optional<RecordingAnalytics::Event> Logged() {
        // Equal counts mean that nothing is unread. Otherwise the oldest unread event is returned
        // and the cursor moves on by one, so two calls logged in a row need two reads.
        if (events.events().size() == seen) return std::nullopt;
        return events.events()[seen++];
    }

    RecordingAnalytics events;
    std::size_t seen = 0;
    World world;
    Analytics_Manager* manager = nullptr;
};

}  // namespace

TEST_F(AnalyticsManagerTest, LevelEventsNameTheModeAndEnvironment) {
    struct Case {
        int mode, environment;
        const char* suffix;  // null: nothing is logged
    };
    const Case cases[] = {
        {1, 0, "easy_desert"},    {2, 1, "multiplayer_lava"},
        {3, 2, "challenge_snow"}, {1, 3, nullptr},  // the city
        {4, 0, nullptr},                            // the bet race
    };
    PrefrencesManager& p = PrefrencesManager::Shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", environment " << c.environment);
        p.lastSelectedMode = c.mode;
        p.lastSelecteEnvironment = c.environment;
        manager->SetLevelStartEvent(7);
        manager->SetLevelCompleteEvent(8);
        // One read covers both calls above: had either of them logged, its event would be the
        // oldest unread one.
        if (!c.suffix) {
            EXPECT_FALSE(Logged());
            continue;
        }
        // Declarators are initialised from left to right, so start takes the first event and
        // complete the second.
        auto start = Logged(), complete = Logged();
        ASSERT_TRUE(start && complete);
        EXPECT_EQ(start->name, std::string("level_start_") + c.suffix);
        EXPECT_EQ(complete->name, std::string("level_complete_") + c.suffix);
        EXPECT_FALSE(start->standard);
        ASSERT_EQ(start->parameters.size(), 1u);
        EXPECT_EQ(start->parameters[0], (std::pair<std::string, int>{"level_index", 7}));
        EXPECT_EQ(complete->parameters[0].second, 8);
    }
}

TEST_F(AnalyticsManagerTest, BetRaceEventsCarryTheStakeOrOne) {
    manager->MultiplayerEvents(250);
    manager->RaceStartMultiplayer();
    manager->RaceCompleteMultiplayerWin();
    manager->RaceCompleteMultiplayerLose();
    manager->MultiplayerRematch(500);
    manager->UserTrackingFunnel("play_button");
    // Listed in the order of the calls above, since events are read back in that order. The
    // rematch puts its stake both in the name and in the value: 500 gives bet_rematch_500 with
    // 500.
    const std::pair<const char*, int> expected[] = {{"bet_amount", 250},
                                                    {"race_start", 1},
                                                    {"player_win", 1},
                                                    {"player_lose", 1},
                                                    {"bet_rematch_500", 500}};
    for (const auto& [name, value] : expected) {
        auto e = Logged();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->name, name);
        ASSERT_EQ(e->parameters.size(), 1u);
        EXPECT_EQ(e->parameters[0], (std::pair<std::string, int>{"level_index", value}));
    }
    auto funnel = Logged();
    ASSERT_TRUE(funnel);
    EXPECT_EQ(funnel->name, "play_button");
    EXPECT_TRUE(funnel->standard);
    EXPECT_TRUE(funnel->parameters.empty());
}

TEST_F(AnalyticsManagerTest, OneInstanceSurvivesSceneChangesAndASecondRemovesItself) {
    Ref<Analytics_Manager> first(manager);
    // LoadScene only asks for the change; the frame that follows carries it out, unlike
    // LoadSceneNow in SetUp.
    world.scenes().LoadScene(1);
    world.Frame(0.02f);
    ASSERT_TRUE(first);
    world.scenes().LoadScene(0);  // brings a second logger along
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_TRUE(first);
    EXPECT_EQ(Analytics_Manager::Instance(), first.get());
    // Counting objects by name also catches a second logger object that lost its component but
    // stayed in the world.
    int loggers = 0;
    for (const auto& o : world.objects())
        loggers += o->name() == "Analytics";
    EXPECT_EQ(loggers, 1);
}
