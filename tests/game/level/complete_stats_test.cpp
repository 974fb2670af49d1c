/*
 * Runs the level-complete screen from the finish of a run to the scene that follows, checking the
 * cash paid, the selection stored and the prompts shown. A test stores a selection, loads a small
 * level scene, fills the display's counters and only then activates the screen, which pays the
 * run's cash at once. Buttons are pressed by calling the screen's methods or the prompt's click
 * events, and frames are then stepped so that delayed loads can happen. The progress record and
 * several flags are shared by the whole process, so they are reset before each test and, where
 * needed, before each row of a table.
 */
#include "game/level/complete_stats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/level/game_manager.h"
#include "game/level/level_screens.h"
#include "game/level/new_game_play_panel.h"
#include "game/menus/mode_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"
#include "game/services/service_settings.h"
#include "tests/game/bike/track_fixture.h"
#include "tests/support/video_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Differs from every destination the tests expect, so finding this scene still active proves that
// nothing was loaded.
constexpr int kLevelScene = 20;

// A level scene reduced to what the complete screen talks to: the level run, the display's
// counters, the video manager and the screen itself (without its widgets but for the download
// screen).
class CompleteStatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        MarkProgressLoaded(true);
        // The two hooks are static members of the screen, so their old values are kept here and
        // put back in TearDown. Otherwise the replacements would stay in force for other tests.
        keptPresent = CompleteStats::environmentPresent;
        keptCanDownload = CompleteStats::canDownloadData;
        // The hook is a plain function pointer, so the lambda cannot capture the fixture. That is
        // why `present` is static while `network` is not.
        CompleteStats::environmentPresent = [](int) { return present; };
        CompleteStats::canDownloadData = [] { return true; };
        present = true;
        network = true;
        NewModeManager::isModeSelectionShouldEnabled = false;
        ModeManager::isMultiplayerMode = false;
        for (int index : {1, 4, 5, 6, 7})
            world.scenes().Register(index, "scene" + std::to_string(index), [] {});
        // The builder runs at every load and reads the fixture's fields then, so `network`,
        // `withRateUs` and `rateUsPanel` must be set before Finish. It also renews `run` and
        // `hud`, which point at the objects of the latest load.
        world.scenes().Register(kLevelScene, "level", [this] {
            GameObject::Create("Ads")->AddComponent<_ads_manager>()->isUserHaveInternet = network;
            run = GameObject::Create("run")->AddComponent<GameManager>();
            // The real prompt takes precedence over the bare object named RateUs.
            if (rateUsPanel)
                run->rateUsPanel = rateUsPanel;
            else if (withRateUs)
                run->rateUsPanel = [] { return GameObject::Create("RateUs"); };
            hud = GameObject::Create("hud")->AddComponent<NewGamePlayPanel>();
            hud->playStartSequence = false;
        });
    }
    void TearDown() override {
        CompleteStats::environmentPresent = keptPresent;
        CompleteStats::canDownloadData = keptCanDownload;
    }
    bool (*keptPresent)(int) = nullptr;
    bool (*keptCanDownload)() = nullptr;
    PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    // Modes count from 1, environments and levels from 0: mode 1, environment 0, level 2 is the
    // third level of the first environment.
    void Select(int mode, int environment, int level) {
        record().lastSelectedMode = mode;
        record().lastSelecteEnvironment = environment;
        record().lastSelecteLevel = level;
    }
    // Opens the level, rides it to the finish with these counters and shows the screen.
    CompleteStats* Finish(int front = 0, int back = 0, float air = 0) {
        world.scenes().LoadSceneNow(kLevelScene);
        _ads_manager::Instance()->isUserHaveInternet = network;  // the first manager stays
        Ref<NewGamePlayPanel> display(hud);
        display->_front_flip = front;
        display->_back_flips = back;
        display->totalAirTime = air;
        GameObject* o = GameObject::Create("CompletePanel");
        // The panel stays inactive while the screen is added and its download panel is connected.
        // Activating it earlier would start the screen with those references empty.
        o->SetActive(false);
        auto* s = o->AddComponent<CompleteStats>();
        GameObject* download = GameObject::Create("Download");
        download->SetActive(false);
        s->dependeciesManager = download;
        s->dependency = download->AddComponent<DependenciesManagerGameplay>();
        o->SetActive(true);
        return s;
    }
    void Step(float seconds) {
        // Adding a half rounds to the nearest whole frame: 1.5 seconds gives 75 frames, and a
        // product that falls just short of a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    int Scene() { return world.scenes().activeSceneBuildIndex(); }

    static inline bool present = true;
    bool network = true;
    bool withRateUs = false;
    ObjectTemplate rateUsPanel;  // the real prompt, when set
    test::Videos videos;
    World world;
    GameManager* run = nullptr;
    NewGamePlayPanel* hud = nullptr;
};

}  // namespace

TEST(CompleteStatsBreakdown, FlipsEpisodeAndAirMakeTheTotal) {
    // In the first row 3 + 1 flips at 100 each give 400, a draw of 7 gives 700, and 17.9 seconds
    // of air count as 17 whole seconds at 30 each, 510, making 1610. The last row shows that the
    // crash amount goes straight into the total: 100 + 1000 + 60 + 50 = 1210.
    const struct {
        int front, back;
        float air;
        int draw;
        float crash;
        float flips, episode, airBonus, total;
    } cases[] = {
        {3, 1, 17.9f, 7, 0, 400, 700, 510, 1610},
        {0, 0, 0.99f, 2, 0, 0, 200, 0, 200},
        {1, 0, 2.0f, 10, 50, 100, 1000, 60, 1210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const auto b = CompleteStats::Compute(c.front, c.back, c.air, c.draw, c.crash);
        EXPECT_FLOAT_EQ(b.flips, c.flips);
        EXPECT_FLOAT_EQ(b.episode, c.episode);
        EXPECT_FLOAT_EQ(b.air, c.airBonus);
        EXPECT_FLOAT_EQ(b.total, c.total);
    }
}

TEST_F(CompleteStatsTest, TheRunsCashIsPaidOnceAndADoubledVideoPaysItAgainAndSaves) {
    Select(1, 0, 2);
    const int before = record().currentCash.cash;
    CompleteStats* screen = Finish(3, 1, 17.9f);
    const int total = static_cast<int>(screen->_current_total);
    // The episode bonus is drawn at random, so it is recovered by taking away the known parts, 400
    // for four flips and 510 for 17 seconds of air. What is left must be a whole number of
    // hundreds from 200 to 1000.
    const int episode = total - 400 - 510;
    EXPECT_TRUE(episode >= 200 && episode <= 1000 && episode % 100 == 0) << episode;
    // No frame has run since Finish activated the screen, so the payment belongs to the activation
    // itself.
    EXPECT_EQ(record().currentCash.cash, before + total);
    // Enabling the screen a second time must not pay the same run again.
    screen->SetEnabled(false);
    screen->SetEnabled(true);
    EXPECT_EQ(record().currentCash.cash, before + total);
    test::Videos::Ready(world);
    screen->DoubleCashRewardedCallingFunc();
    EXPECT_EQ(record().currentCash.cash, before + total);  // while the video plays
    Step(test::Videos::kVideoSeconds + 0.1f);
    EXPECT_FALSE(CompleteStats::isCashDoublerClicked);
    // The video pays the run's total once more. It does not double the whole balance, so cash held
    // before the run counts once.
    EXPECT_EQ(record().currentCash.cash, before + 2 * total);
    // The stored text is searched as well as the record in memory, because a reward that was only
    // added in memory would be lost on the next launch.
    std::optional<std::string> saved = Prefs::GetString(prefkeys::kPrefsData);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"cash\":" + std::to_string(before + 2 * total)), std::string::npos);
}

TEST_F(CompleteStatsTest, TheBetRacePaysNothingHere) {
    Select(4, 0, 0);
    const int before = record().currentCash.cash;
    // In a paying mode these counters would be worth 1000 for ten flips and 900 for the air time,
    // before the episode bonus, so an unchanged balance cannot come from an empty run.
    Finish(5, 5, 30);
    EXPECT_EQ(record().currentCash.cash, before);
}

TEST_F(CompleteStatsTest, TheNextDestinationAtEveryEnvironmentEnd) {
    struct Case {
        int mode, env, level;
        bool present, network;
        int scene;  // -1: no scene load (the download screen)
        int mode2, env2, level2;
        bool unlocksEnv, unlocksNextMode, modeSelection, download;
    };
    // The last level index is 19 in environment 0, 9 in environments 1 and 2, and 1 in environment
    // 3. Past it the next environment opens if it is present; if not, a network leads to the
    // download screen with the selection untouched, and no network leads to the next mode without
    // unlocking it. After environment 2 or 3 the next mode is unlocked and starts at its first
    // level. Mode 3 has no successor, so it returns to scene 1 with mode selection switched on.
    const Case cases[] = {
        {1, 0, 5, true, true, 4, 1, 0, 6, false, false, false, false},
        {1, 0, 19, true, true, 5, 1, 1, 0, true, false, false, false},
        {1, 0, 19, false, true, -1, 1, 0, 19, false, false, false, true},
        {1, 0, 19, false, false, 4, 2, 0, 0, false, false, false, false},
        {2, 1, 9, true, true, 6, 2, 2, 0, true, false, false, false},
        {1, 1, 9, false, false, 4, 2, 0, 0, false, false, false, false},
        {3, 1, 9, false, false, 1, 3, 1, 9, false, false, true, false},
        {1, 2, 9, true, true, 4, 2, 0, 0, false, true, false, false},
        {3, 2, 9, true, true, 1, 3, 2, 9, false, false, true, false},
        {1, 3, 0, true, true, 7, 1, 3, 1, false, false, false, false},
        {2, 3, 1, true, true, 4, 3, 0, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << ", environment " << c.env << ", level index "
                     << c.level << (c.present ? "" : ", not downloaded")
                     << (c.network ? "" : ", no network"));
        // Each row starts from a fresh launch, so unlocks and flags from the row before cannot
        // satisfy this one.
        test::FreshLaunch();
        MarkProgressLoaded(true);
        NewModeManager::isModeSelectionShouldEnabled = false;
        ModeManager::isMultiplayerMode = false;
        present = c.present;
        network = c.network;
        Select(c.mode, c.env, c.level);
        const int nextEnv = c.env + 1;
        // Modes count from 1 but the vector from 0, so `c.mode - 1` is the mode being played and
        // plain `c.mode`, used below, is the one after it.
        auto& envs = record().mode.at(static_cast<std::size_t>(c.mode - 1)).enviroment;
        // The next environment and the next mode are locked first, so an unlock found afterwards
        // can only come from this run.
        if (nextEnv < 4) envs.at(static_cast<std::size_t>(nextEnv)).environmentUnlocked = 0;
        if (c.mode < 3) record().mode.at(static_cast<std::size_t>(c.mode)).modeUnlocked = 0;
        CompleteStats* screen = Finish();
        screen->LoadNextLevelCheckMultiplayer();
        Step(3.0f);
        EXPECT_EQ(Scene(), c.scene == -1 ? kLevelScene : c.scene);
        EXPECT_EQ(record().lastSelectedMode, c.mode2);
        EXPECT_EQ(record().lastSelecteEnvironment, c.env2);
        EXPECT_EQ(record().lastSelecteLevel, c.level2);
        if (nextEnv < 4) {
            EXPECT_EQ(envs.at(static_cast<std::size_t>(nextEnv)).environmentUnlocked,
                      c.unlocksEnv ? 1 : 0);
        }
        if (c.mode < 3) {
            EXPECT_EQ(record().mode.at(static_cast<std::size_t>(c.mode)).modeUnlocked,
                      c.unlocksNextMode ? 1 : 0);
        }
        EXPECT_EQ(NewModeManager::isModeSelectionShouldEnabled, c.modeSelection);
        // Here the level scene is still active, so the screen and its download panel can be
        // examined.
        if (c.scene == -1) {
            ASSERT_TRUE(screen->dependency);
            EXPECT_TRUE(screen->dependeciesManager->activeSelf());
            EXPECT_TRUE(screen->dependency->showDownloadedRatio);
            EXPECT_TRUE(screen->dependency->showForLava);
        }
        // Only the row for mode 2, environment 1 matches: going on to environment 2 in that mode
        // also switches multiplayer on.
        if (c.mode == 2 && c.env == 1 && c.present) {
            EXPECT_TRUE(ModeManager::isMultiplayerMode);
        }
    }
}

TEST_F(CompleteStatsTest, TheRatePromptComesAfterLevelsSevenTwelveAndEighteenUntilUsed) {
    withRateUs = true;
    const struct {
        int level;
        int rateUsClicked;
        bool prompt;
    } cases[] = {{6, 0, true}, {11, 0, true}, {17, 0, true}, {6, 1, false}, {5, 0, false}};
    // The levels are indices, so 6, 11 and 17 are the seventh, twelfth and eighteenth levels.
    // Index 6 appears again with the prompt already used, and index 5 is an ordinary level.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level index " << c.level);
        Select(1, 0, c.level);
        record().isRateUsClicked = c.rateUsClicked;
        CompleteStats* screen = Finish();
        screen->NextLevelClickedFunction();
        Step(1.5f);
        EXPECT_EQ(screen != nullptr && GameObject::Find("RateUs") != nullptr, c.prompt);
        // The prompt holds the level scene; without it the same 1.5 seconds are enough to reach
        // scene 4.
        EXPECT_EQ(Scene(), c.prompt ? kLevelScene : 4);
    }
}

TEST_F(CompleteStatsTest, RateAndCloseBothGoOnButOnlyRatingStopsThePromptReturning) {
    std::vector<std::string> opened;
    // The opener refers to the local `opened`, so it has to be removed before the test ends. It
    // also keeps a real browser from being started.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    rateUsPanel = [] { return BuildRateUsPanel(); };
    struct Case {
        const char* button;
        bool rated;
    } cases[] = {{"Rate", true}, {"Close", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        // Reset once for each button and not for each level, so that level index 11 meets whatever
        // the answer at index 6 left behind.
        record().isRateUsClicked = 0;
        // Level index 6 and then 11: the prompt comes back after the second only when it was
        // closed.
        for (int level : {6, 11}) {
            SCOPED_TRACE(level);
            Select(1, 0, level);
            CompleteStats* screen = Finish();
            screen->NextLevelClickedFunction();
            Step(0.5f);
            GameObject* panel = GameObject::Find("RateUsPanel");
            // The panel is due at index 6 for both buttons, but at index 11 only if the first
            // answer was Close.
            const bool expectPanel = level == 6 || !c.rated;
            ASSERT_EQ(panel != nullptr, expectPanel);
            if (!panel) {
                Step(1.0f);
                EXPECT_EQ(Scene(), 4);
                continue;
            }
            EXPECT_EQ(Scene(), kLevelScene) << "the panel holds the next level";
            Transform* button = panel->transform()->Find("Panel/" + std::string(c.button));
            ASSERT_NE(button, nullptr);
            button->gameObject()->GetComponent<Button>()->onClick.Invoke();
            // Checked straight after the click with no frame between, so the selection has moved
            // on before the next scene loads: from 6 to 7, or from 11 to 12.
            EXPECT_EQ(record().lastSelecteLevel, level + 1);
            EXPECT_EQ(record().isRateUsClicked, c.rated ? 1 : 0);
            Step(1.5f);
            EXPECT_EQ(Scene(), 4) << "on to the next level";
            EXPECT_EQ(GameObject::Find("RateUsPanel"), nullptr);
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
        // Rating opens the link exactly once over both levels, since no second prompt appears.
        // Closing opens nothing.
        EXPECT_EQ(opened, c.rated
                              ? std::vector<std::string>{ServiceSettings::Current().linkForRateUs}
                              : std::vector<std::string>{});
        if (c.rated) {
            EXPECT_NE(Prefs::GetString(prefkeys::kPrefsData).find("\"isRateUsClicked\":1"),
                      std::string::npos)
                << "kept by the save on the way";
        }
    }
    Application::SetUrlOpener(nullptr);
}

TEST_F(CompleteStatsTest, HomeAdvancesAndSavesTheSelectionButOpensTheMenu) {
    Select(1, 0, 3);
    CompleteStats* screen = Finish();
    screen->HomeFunction();
    Step(1.5f);
    // Index 3 becomes 4 just as with the next button; only the destination differs, scene 1 in
    // place of the level's scene.
    EXPECT_EQ(Scene(), 1);
    EXPECT_EQ(record().lastSelecteLevel, 4);
    EXPECT_FALSE(NewModeManager::isModeSelectionShouldEnabled);
    std::optional<std::string> saved = Prefs::GetString(prefkeys::kPrefsData);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"lastSelecteLevel\":4"), std::string::npos);
}
