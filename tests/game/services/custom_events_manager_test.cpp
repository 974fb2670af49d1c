/*
 * Runs the event counters in a small test world and compares the analytics events they log with
 * the names expected. The fixture registers three scenes, opens them and advances the clock in
 * fixed steps, while a recording service collects whatever is logged. The log is read
 * incrementally: a read returns only what came since the one before, so reads placed between
 * stretches of time also prove when an event arrived. The launch count lives in preferences, which
 * are opened empty in memory for each test, so it can pass from one counter object to the next.
 */
#include "game/services/custom_events_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "game/services/ads_manager.h"

using namespace engine;
using namespace game;

namespace {

class CustomEventsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        // The service is handed over by address and events lives only as long as the fixture, so
        // it is set before a scene opens and taken back in TearDown.
        Analytics::SetService(&events);
        // As the game's scenes do: the counters join the survivors only when none exist yet.
        world.scenes().Register(0, "first", [] {
            if (!CustomEventsManager::instance)
                GameObject::Create("Events")->AddComponent<CustomEventsManager>();
            GameObject::Create("Ads")->AddComponent<_ads_manager>();
        });
        world.scenes().Register(1, "second", [] {});
        // A scene that brings a counter object of its own whatever exists.
        world.scenes().Register(2, "another counter", [] {
            GameObject::Create("More Events")->AddComponent<CustomEventsManager>();
        });
    }
    void TearDown() override {
        Analytics::SetService(nullptr);
        Device::SetReachabilityMode(ReachabilityMode::Automatic);
    }

    void Open(int scene) {
        world.scenes().LoadSceneNow(scene);
        world.Frame(0);  // the first frame starts what the scene created
    }
    // Runs the world for `seconds` in steps of 0.1 s.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest step, so a product just below a whole
        // number does not lose a frame: 11.8 s gives 118 steps, 0.4 s gives 4.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i)
            world.Frame(0.1f);
    }
    // Names of the events logged since the last call.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (; seen < events.events().size(); ++seen)
            out.push_back(events.events()[seen].name);
        return out;
    }
    // Reads through Logged(), so events with other names are consumed as well and a later call
    // cannot find them.
    std::vector<std::string> LoggedStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& name : Logged())
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

    RecordingAnalytics events;
    std::size_t seen = 0;
    World world;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(CustomEventsManagerTest, TheLaunchIsCountedTwelveSecondsAfterStart) {
    struct Case {
        int stored;  // -1: the key is absent (a first launch)
        const char* logged;
        int storedAfter;
    } cases[] = {{-1, "SessionCount1", 1}, {2, "SessionCount3", 3}, {41, "SessionCount42", 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Prefs::OpenInMemory();
        if (c.stored >= 0) Prefs::SetInt("SessionCount", c.stored);
        world.scenes().LoadSceneNow(1);  // the previous case's objects go
        world.Frame(0);
        Open(0);
        Logged();
        Run(11.8f);
        EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{});
        // Four more steps take the time from 11.8 s to 12.2 s, so the count must fall in between.
        // With 2 stored, both the event's name and the preference move to 3.
        Run(0.4f);
        EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{c.logged});
        EXPECT_EQ(Prefs::GetInt("SessionCount"), c.storedAfter);
        Run(30);
        EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{}) << "counted once per object";
        // The counter outlives scene changes and scene 0 creates one only when none exists, so
        // without this the next case would keep the old object, whose launch is already counted.
        Destroy(CustomEventsManager::instance->gameObject());
        world.Frame(0);
    }
}

TEST_F(CustomEventsManagerTest, EveryCounterObjectThatStaysTwelveSecondsCountsALaunch) {
    Open(0);
    Run(6);
    Open(2);  // a later object of its own: kept, with its own timers
    CustomEventsManager* first = CustomEventsManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CustomEventsManager::Instance(), first) << "the first stays the instance";
    // The first object is now at 12.2 s and the second at 6.2 s, so one count is due; the next 6 s
    // bring the second to 12.2 s. Both raise the same stored number, hence 1 and then 2.
    Run(6.2f);
    EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{"SessionCount1"});
    Run(6);
    EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{"SessionCount2"});
    // One that goes before its 12 s counts nothing.
    Open(2);
    Run(5);
    // The scene change removes the newest object at 5 s. Ten seconds more would have taken it past
    // 12 s, so the silence shows that its timer went with it.
    world.scenes().LoadSceneNow(1);
    Run(10);
    EXPECT_EQ(LoggedStartingWith("SessionCount"), Names{});
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 2);
}

TEST_F(CustomEventsManagerTest, PlayTimeIsLoggedEveryTwentySecondsWithTheNetworkKind) {
    struct Case {
        ReachabilityMode network;
        int wifi;
    } cases[] = {{ReachabilityMode::On, 1}, {ReachabilityMode::Off, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wifi);
        Device::SetReachabilityMode(c.network);
        world.scenes().LoadSceneNow(1);
        world.Frame(0);
        if (CustomEventsManager* old = CustomEventsManager::instance.get())
            Destroy(old->gameObject());
        Open(0);
        Logged();
        Run(19.8f);
        EXPECT_EQ(LoggedStartingWith("PlayTime"), Names{});
        // Logged() gives names only, so this index marks where to look up the parameters of the
        // same events afterwards.
        const std::size_t from = events.events().size();
        // From 19.8 s to 60.2 s, which takes in the marks at 20, 40 and 60 s.
        Run(40.4f);
        EXPECT_EQ(LoggedStartingWith("PlayTime"),
                  (Names{"PlayTime20", "PlayTime40", "PlayTime60"}));
        for (std::size_t i = from; i < events.events().size(); ++i) {
            const RecordingAnalytics::Event& e = events.events()[i];
            if (e.name.rfind("PlayTime", 0) != 0) continue;
            EXPECT_FALSE(e.standard);
            EXPECT_EQ(e.parameters,
                      (std::vector<std::pair<std::string, int>>{{"wifi", c.wifi}, {"data", 0}}));
        }
        // Disabled, it stops; the timer is not picked up again.
        CustomEventsManager::instance->SetEnabled(false);
        Run(45);
        EXPECT_EQ(LoggedStartingWith("PlayTime"), Names{});
        CustomEventsManager::instance->SetEnabled(true);
        Run(45);
        EXPECT_EQ(LoggedStartingWith("PlayTime"), Names{});
    }
}

TEST_F(CustomEventsManagerTest, CountersAppendTheirNewCountAndRestartWithANewObject) {
    Open(0);
    CustomEventsManager* c = CustomEventsManager::Instance();
    ASSERT_NE(c, nullptr);
    Logged();
    c->IfRewardedShown();
    c->IfRewardedShown();
    c->AnyLevelStartEvent();
    c->AnyLevelCompleteEvent();
    c->AnyLevelStartEvent();
    c->ReOpenSwitchEvent();
    EXPECT_EQ(Logged(), (Names{"ShowRewarded1", "ShowRewarded2", "AnyLevelStart1",
                               "AnyLevelComplete1", "AnyLevelStart2", "ReOpenSwitch1"}));
    for (const RecordingAnalytics::Event& e : events.events())
        EXPECT_TRUE(e.parameters.empty() && !e.standard) << e.name;
    world.scenes().LoadScene(1);
    world.Frame(0);
    EXPECT_EQ(CustomEventsManager::Instance(), c) << "it survives scene changes";
    // The raw pointer cannot tell that its object is gone; the Ref turns empty, which proves the
    // destruction before scene 0 is asked for a new counter.
    Ref<CustomEventsManager> old(c);
    Destroy(c->gameObject());
    world.Frame(0);
    ASSERT_FALSE(old);
    Open(0);
    CustomEventsManager* fresh = CustomEventsManager::Instance();
    ASSERT_NE(fresh, nullptr);
    // Preferences were not reopened in between, so a count that begins at 1 again must have been
    // held by the destroyed object.
    fresh->IfRewardedShown();
    EXPECT_EQ(Logged(), Names{"ShowRewarded1"});
}

TEST_F(CustomEventsManagerTest, TheSecondReturnToTheGameIsTheFirstReOpen) {
    Open(0);
    CustomEventsManager* c = CustomEventsManager::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isReOpenSwitchCounter) << "the start clears the launch's own resume";
    // One trip out and back, with a frame after each change so that the world runs in both states.
    auto away = [&] {
        world.SetApplicationPaused(true);
        world.Frame(0.1f);
        world.SetApplicationPaused(false);
        world.Frame(0.1f);
    };
    Logged();
    away();
    EXPECT_TRUE(c->isReOpenSwitchCounter);
    EXPECT_EQ(LoggedStartingWith("ReOpenSwitch"), Names{}) << "the first return only arms";
    away();
    EXPECT_EQ(LoggedStartingWith("ReOpenSwitch"), Names{"ReOpenSwitch1"});
    away();
    EXPECT_EQ(LoggedStartingWith("ReOpenSwitch"), Names{"ReOpenSwitch2"});
    // Sent away on purpose (a video, the store page): that return is not counted, the next is.
    CustomEventsManager::DontCountNextReturn();
    // This return only arms the counter again, as the very first one did, and the one after it
    // logs 3: the skipped return leaves no gap in the numbers.
    away();
    EXPECT_EQ(LoggedStartingWith("ReOpenSwitch"), Names{});
    away();
    EXPECT_EQ(LoggedStartingWith("ReOpenSwitch"), Names{"ReOpenSwitch3"});
}
