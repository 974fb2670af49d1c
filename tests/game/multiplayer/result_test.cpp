// The bet race's result: the pot paid once on a win and saved, the coins moving to the winner,
// the rematch with its costs and refusals, and the level objects moved in the multiplayer mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/complete_stats.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/menus/mode_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/multiplayer/collider_adjustment_for_multiplayer.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/multiplayer/multiplayer_complete_stats.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "tests/game/bike/track_fixture.h"
#include "tests/support/video_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The build index of the race scene. The bet race's mode number, set in SetUp, is also 4, but the
// two are unrelated.
constexpr int kRaceScene = 4;

// A race scene reduced to what the result talks to: the level run, the display and the
// complete screen as the game builds it.
class ResultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        MarkProgressLoaded(true);
        Analytics::SetService(&events);
        // A static that HomeFunction is expected to raise, so it has to start lowered whatever ran
        // before.
        NewModeManager::isModeSelectionShouldEnabled = false;
        world.scenes().Register(1, "menu", [] {});
        // The function runs at each load of the scene, so every race and every rematch starts with
        // fresh objects. It builds no complete screen, which lets the rematch tests recognise a
        // reloaded scene by the missing screen.
        world.scenes().Register(kRaceScene, "race", [] {
            GameObject::Create("ads")->AddComponent<_ads_manager>();
            GameObject::Create("run")->AddComponent<GameManager>();
            GameObject::Create("analytics")->AddComponent<Analytics_Manager>();
            GameObject::Create("hud")->AddComponent<NewGamePlayPanel>()->playStartSequence = false;
        });
        PrefrencesManager& r = record();
        r.lastSelectedMode = 4;
        r.lastSelecteEnvironment = 0;
        r.lastSelecteLevel = 3;
        r.playerNameForMultiPlayer = "Dusty";
        // The rival's name is read from the stored key that the search writes. No search runs
        // here, so it is stored directly.
        Prefs::SetString("AIName", "Mia_T");
    }
    void TearDown() override { Analytics::SetService(nullptr); }
    PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    // A race staked `stake` from `cashBefore`, ended as `won` says: the complete screen opens.
    MultiplayerCompleteStats* Finish(int cashBefore, int stake, bool won) {
        // Leaves the cash as it stands during the race: from 5000 with a stake of 1000 the record
        // holds 4000, and a win must then pay the pot on top of that.
        record().currentCash.cash = cashBefore - stake;  // taken when the bet was placed
        record().betAmount = stake;
        world.scenes().LoadSceneNow(kRaceScene);
        // The finish line decided the race.
        GameObject::Create("finish")->AddComponent<LevelCompleteCheeckerForAI>()->isPlayerWon =
            won ? 1 : 0;
        // Built only after the finish object holds the verdict, since the result shown and the
        // payment depend on it. The two frames that follow let the new components start.
        screen = CompleteStats::Build();
        Step(0.04f);
        // May be null if the result never came up, so the callers assert on it before use.
        return MultiplayerCompleteStats::ins.get();
    }
    void Step(float seconds) {
        // Frames of 0.02 s, 50 to the second. Adding 0.5 rounds to the nearest frame, so 0.04 s
        // gives 2 frames even if the float product falls a little below 2.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    std::string Shows(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
    int StoredCash() {
        const auto j = nlohmann::json::parse(Prefs::GetString(prefkeys::kPrefsData, "{}"));
        return j.value("currentCash", nlohmann::json::object()).value("cash", -1);
    }
    // The rematch events logged since event number `from`.
    std::vector<std::string> Rematches(std::size_t from) {
        std::vector<std::string> names;
        // Starting at an index taken beforehand keeps the events of earlier cases out of the
        // count. The prefix match accepts a rematch of any stake, but the parameter must be 1000,
        // so the helper suits races staked at 1000 only.
        for (std::size_t i = from; i < events.events().size(); ++i)
            if (const auto& e = events.events()[i]; e.name.rfind("bet_rematch_", 0) == 0) {
                EXPECT_EQ(e.parameters,
                          (std::vector<std::pair<std::string, int>>{{"level_index", 1000}}));
                names.push_back(e.name);
            }
        return names;
    }

    // Declared before the runtime and therefore destroyed after it, so the recorder outlives the
    // world that may log to it. The world reference below has to follow the runtime for the same
    // kind of reason: it is bound to a part of it.
    RecordingAnalytics events;
    test::Videos videos;    // watched to the end
    EngineRuntime runtime;  // with the animation the coins need
    World& world = runtime.world();
    GameObject* screen = nullptr;
};

TEST_F(ResultTest, TheWinnerTakesThePotOnceAndTheCoinsMoveToIt) {
    struct Case {
        bool won;
        int cashAfter;
        const char* playerCoins;  // once the coins have flown
        const char* rivalCoins;
    };
    // From 5000 the stake leaves 4000. A win adds the pot of 2 * 1000 and gives 6000; a loss adds
    // nothing and stays at 4000. The coin labels start at 1000 each with 2000 in the pot, and end
    // with 2000 at the winner and 0 at the loser and in the pot.
    for (const Case c : {Case{true, 6000, "2000", "0"}, Case{false, 4000, "0", "2000"}}) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        MultiplayerCompleteStats* r = Finish(5000, 1000, c.won);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->gameObject()->activeInHierarchy()) << "in place of the stars";
        EXPECT_EQ(r->winObjects->activeSelf(), c.won);
        EXPECT_EQ(r->lossObjects->activeSelf(), !c.won);
        EXPECT_EQ(Shows(r->playerName), "Dusty");
        EXPECT_EQ(Shows(r->aiName), "Mia_T");
        EXPECT_EQ(Shows(r->totalBetAmount), "2000");
        EXPECT_EQ(Shows(r->playerCoinsAmount), "1000");
        EXPECT_EQ(Shows(r->aiCoinsAmount), "1000");
        EXPECT_EQ(record().currentCash.cash, c.cashAfter);
        EXPECT_EQ(StoredCash(), c.cashAfter) << "saved at once";

        // Shown again (the screen hidden and back): nothing more is paid.
        screen->SetActive(false);
        screen->SetActive(true);
        // Long enough for the coins to arrive. The cash is compared again afterwards, so neither
        // the second showing nor the animation may pay: the moving numbers are display only.
        Step(2.5f);
        EXPECT_EQ(record().currentCash.cash, c.cashAfter);
        EXPECT_EQ(Shows(r->playerCoinsAmount), c.playerCoins);
        EXPECT_EQ(Shows(r->aiCoinsAmount), c.rivalCoins);
        EXPECT_EQ(Shows(r->totalBetAmount), "0");
    }
}

TEST_F(ResultTest, TheRematchCostsTheStakeUnlessTheRivalLeftOrTheCashIsShort) {
    struct Case {
        const char* name;
        int rivalLeft;
        int cashAfterRace;
        bool leftNotice, shortNotice;
        int cashAfterRematch;
        bool restarts;
    };
    // 1000 and 999 stand on either side of the stake of 1000, so cash equal to the stake must be
    // enough. In the last case the cash would do, but the rival has left, and that alone stops the
    // rematch without any cost.
    const Case cases[] = {
        {"enough cash", 0, 3000, false, false, 2000, true},
        {"exactly the stake", 0, 1000, false, false, 0, true},
        {"short of cash", 0, 999, false, true, 999, false},
        {"the rival left", 1, 3000, true, false, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = events.events().size();
        // A lost race, so the cash after it is what the bet left.
        MultiplayerCompleteStats* r = Finish(c.cashAfterRace + 1000, 1000, false);
        ASSERT_NE(r, nullptr);
        // Overwrites the value that decides whether the rival has left, so the outcome does not
        // depend on chance.
        r->randObject1 = c.rivalLeft;
        // A refused rematch is pressed twice and must answer the same way both times. An accepted
        // one is pressed once, as a second press could take the stake again before the scene
        // reloads.
        for (int press = 0; press < 2; ++press)  // the same answer every time
            if (press == 0 || !c.restarts) r->RematchButtonClickced();
        EXPECT_EQ(r->opponantLeftPanel->activeSelf(), c.leftNotice);
        EXPECT_EQ(r->notEnoughCash->activeSelf(), c.shortNotice);
        EXPECT_EQ(record().currentCash.cash, c.cashAfterRematch);
        EXPECT_EQ(StoredCash(), c.cashAfterRematch);
        // Each press is logged, refused or not, so two refused presses give two events and an
        // accepted one gives one.
        EXPECT_EQ(Rematches(before),
                  std::vector<std::string>(c.restarts ? 1 : 2, "bet_rematch_1000"));
        Step(1.4f);
        // The static reference is empty once the screen is gone with its scene. When the rematch
        // is refused the screen must still be there.
        EXPECT_EQ(CompleteStats::insCompleteStats.get() == nullptr, c.restarts)
            << "the race starts again (its scene reloaded)";
    }
}

// 1500 - 1000 leaves 500, too little for another 1000, so the notice opens. The video then
// replaces the payment entirely: the cash stays at 500 and is not drawn down to 0.
TEST_F(ResultTest, AVideoGivesTheRematchTheCashCouldNotPayFor) {
    MultiplayerCompleteStats* r = Finish(1500, 1000, false);
    ASSERT_NE(r, nullptr);
    test::Videos::Ready(world);
    r->randObject1 = 0;
    r->RematchButtonClickced();
    ASSERT_TRUE(r->notEnoughCash->activeSelf());
    Transform* free = r->notEnoughCash->transform()->Find("FreeRematch");
    ASSERT_NE(free, nullptr);
    free->gameObject()->GetComponent<Button>()->onClick.Invoke();
    // Runs just past the end of the video, early enough to see the notice closed and the cash
    // unchanged before the scene reloads.
    Step(test::Videos::kVideoSeconds + 0.2f);
    EXPECT_FALSE(r->notEnoughCash->activeSelf()) << "the rematch is on its way";
    EXPECT_EQ(record().currentCash.cash, 500) << "for nothing";
    Step(1.3f);
    EXPECT_EQ(CompleteStats::insCompleteStats.get(), nullptr) << "the race starts again";
}

TEST_F(ResultTest, HomeReopensTheModeSelection) {
    MultiplayerCompleteStats* r = Finish(2000, 500, true);
    ASSERT_NE(r, nullptr);
    r->HomeFunction();
    Step(0.04f);
    EXPECT_TRUE(NewModeManager::isModeSelectionShouldEnabled);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
}

TEST_F(ResultTest, OutsideTheBetRaceOnlyTheStakeIsCopied) {
    record().lastSelectedMode = 1;
    record().betAmount = 2500;
    // Differs from the record's 2500, so the later check proves that the stake was copied from the
    // record.
    findMultiPlayer::betAmount = 1000;
    world.scenes().LoadSceneNow(kRaceScene);
    GameObject* s = CompleteStats::Build();
    // The true argument includes inactive objects. Without it the result, hidden outside the bet
    // race, would not be found.
    auto* result = s->GetComponentInChildren<MultiplayerCompleteStats>(true);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->gameObject()->activeInHierarchy()) << "the stars show instead";
    result->gameObject()->SetActive(true);  // shown all the same
    Step(0.04f);
    EXPECT_EQ(findMultiPlayer::betAmount, 2500);
    // The instance's own betAmount is separate from the static one in findMultiPlayer. It stays 0
    // with both names blank, which shows that the rest of the result was not filled in.
    EXPECT_EQ(result->betAmount, 0);
    EXPECT_EQ(Shows(result->playerName), "");
    EXPECT_EQ(Shows(result->aiName), "");
}

TEST(ColliderAdjustmentTest, MovesItsObjectInTheMultiplayerModeOnly) {
    World world;
    for (bool multiplayer : {true, false}) {
        SCOPED_TRACE(multiplayer);
        ModeManager::isMultiplayerMode = multiplayer;
        GameObject* o = GameObject::Create("ramp");
        o->transform()->SetLocalPosition({1, 2, 3});
        // Switched off while the fields are filled, so the component first becomes active with its
        // final values and with the mode flag already set.
        o->SetActive(false);
        auto* a = o->AddComponent<ColliderAdjustmentForMultiplayer>();
        a->objectPositions = {0, 5, -40};
        a->objectRotation = {20, 0, 0};
        a->objectScale = {1, 2, 1};
        o->SetActive(true);
        world.Frame(0.02f);
        const Vector3 p = o->transform()->localPosition();
        // The given position replaces the old one on every axis: x goes from 1 to 0 and is not
        // kept because the new value happens to be 0.
        EXPECT_EQ(p, multiplayer ? Vector3(0, 5, -40) : Vector3(1, 2, 3));
        EXPECT_EQ(o->transform()->localScale(), multiplayer ? Vector3(1, 2, 1) : Vector3(1, 1, 1));
        EXPECT_NEAR(o->transform()->localEulerAngles().x, multiplayer ? 20 : 0, 1e-3);
    }
    // Static, so it is lowered again for the tests that follow.
    ModeManager::isMultiplayerMode = false;
}

}  // namespace
