// What a level run tells the analytics service, and that it goes on without the analytics
// behaviours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/analytics.h"
#include "game/level/complete_stats.h"
#include "game/level/new_pause_panel_game_play.h"
#include "tests/game/level/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

class LevelAnalytics : public ::testing::Test, public test::LevelScreens {
  protected:
    LevelAnalytics() { Analytics::SetService(&events); }
    ~LevelAnalytics() override { Analytics::SetService(nullptr); }

    // The events logged since the last call, as "name" for plain events and "~name" for
    // funnel steps, with ":<level_index>" when they carry one.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (; seen < events.events().size(); ++seen) {
            const RecordingAnalytics::Event& e = events.events()[seen];
            std::string s = e.standard ? "~" : "";
            s += e.name;
            for (const auto& [name, value] : e.parameters)
                if (name == "level_index") {
                    s += ':';
                    s += std::to_string(value);
                }
            out.push_back(s);
        }
        return out;
    }
    void Forget() { seen = events.events().size(); }
    void PauseAndResume() {
        hud->PauseFunctionCalled();
        Step(0.2f);
        ASSERT_NE(NewPausePanelGamePlay::ins.get(), nullptr);
        NewPausePanelGamePlay::ins->ResumeFunction();
        Step(0.1f);
    }

    RecordingAnalytics events;
    std::size_t seen = 0;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(LevelAnalytics, ARunLogsItsStartSkipAndCompletionButNoLevelEventInTheCityOrTheBetRace) {
    struct Case {
        int mode, environment;
        std::vector<std::string> atOneSecond, atStartStep;
    };
    const Case cases[] = {
        {1, 0, {}, {"level_start_easy_desert:3"}},
        {3, 2, {}, {"level_start_challenge_snow:3"}},
        {2, 1, {}, {"level_start_multiplayer_lava:3"}},
        {1, 3, {}, {}},  // the city
        // The bet race: its start (from both runs of the display's first-active step), no
        // level event.
        {4, 0, {"race_start:1", "race_start:1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", environment " << c.environment);
        Load(c.mode, c.environment, 2);
        Forget();  // the launch's own events are not the run's
        Step(0.1f);
        PrefrencesManager::Shared().uniqueLevels = 4;
        Step(1.0f);
        EXPECT_EQ(Logged(), c.atOneSecond);
        Step(0.8f);  // 1.9 s: the start step has run
        EXPECT_EQ(Logged(), c.atStartStep);
        hud->TaptoSkipButton();
        EXPECT_EQ(Logged(), Names{"~skip_counter0_Level3"});
        if (c.mode != 4) {
            PauseAndResume();
            EXPECT_EQ(Logged(), Names{"~pause_counter0_Level3"});
        }
        run()._mission_completed();
        Step(4.2f);
        ASSERT_NE(CompleteStats::insCompleteStats.get(), nullptr);
        EXPECT_EQ(Logged(), (Names{"AnyLevelComplete1", "~UniqueLevel5"}));
    }
}

TEST_F(LevelAnalytics, TheDisplayCountsEveryLevelStartOfTheLaunch) {
    Load(1, 0, 0);
    // The counter object outlives the scene, so a restarted level counts on.
    EXPECT_EQ(Logged(), Names{"AnyLevelStart1"});
    world().scenes().LoadSceneNow(kTestTrackRunScene);
    EXPECT_EQ(Logged(), Names{"AnyLevelStart2"});
}

TEST_F(LevelAnalytics, WithoutTheAnalyticsBehavioursTheRunGoesOnAndLogsNothing) {
    Load(1, 0, 2);
    for (const char* name : {"Analytics", "CustomEvents"}) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        Destroy(o);
    }
    Step(0.1f);
    Forget();
    Step(2.0f);
    hud->TaptoSkipButton();
    PauseAndResume();
    run()._mission_completed();
    Step(4.2f);
    CompleteStats* screen = CompleteStats::insCompleteStats.get();
    ASSERT_NE(screen, nullptr);
    screen->NextLevelClickedFunction();
    EXPECT_EQ(PrefrencesManager::Shared().lastSelecteLevel, 3) << "on to the next level";
    Step(1.0f);
    EXPECT_EQ(Logged(), Names{});
    Step(0.3f);
    EXPECT_EQ(world().scenes().activeSceneBuildIndex(), 4) << "the next level loaded";
}
