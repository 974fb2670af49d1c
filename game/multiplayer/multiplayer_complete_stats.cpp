/*
 * Settles a bet race once its result panel starts, then serves the panel's buttons. Start fills
 * the labels, pays a win into the record, plays the matching clip and saves; the clip's event
 * later calls CountCoins to show the final figures. The stake left the cash when the bet was
 * placed, so a loss deducts nothing here. Rematch takes the stake again from the same record.
 */
#include "game/multiplayer/multiplayer_complete_stats.h"

#include <charconv>
#include <exception>
#include <string>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/level/complete_stats.h"
#include "game/level/game_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/analytics_manager.h"

namespace game {

engine::Ref<MultiplayerCompleteStats> MultiplayerCompleteStats::ins;

namespace {
constexpr int kMenuScene = 1;

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) text->SetText(s);
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
// The whole number a label shows, or `otherwise` when it shows none.
int ShownNumber(const engine::Ref<engine::Text>& t, int otherwise) {
    // The whole label must be a number that fits an int: "500" gives 500, while "1,000" stops at
    // the comma and gives the fallback, as do an empty label and an overflow.
    const engine::Text* text = t.get();
    if (!text) return otherwise;
    const std::string& s = text->text();
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : otherwise;
}
}  // namespace

bool MultiplayerCompleteStats::PlayerWonTheRace() {
    return LevelCompleteCheeckerForAI::PlayerWon();
}

// Prefers the complete screen's record and falls back to the shared one. The result is a
// reference, so changes to the cash land in the record itself.
PrefrencesManager& MultiplayerCompleteStats::Record() const {
    const CompleteStats* screen = completeStatsObject.get();
    return screen && screen->prefManager ? *screen->prefManager : PrefrencesManager::Shared();
}

void MultiplayerCompleteStats::Start() {
    ins = this;
    betAmount = 0;
    PrefrencesManager& r = Record();
    findMultiPlayer::betAmount = r.betAmount;
    // Other modes stop here, before anything is paid, drawn or saved.
    if (r.lastSelectedMode != kBetRace) return;
    betAmount = r.betAmount;
    SetText(playerName, findMultiPlayer::PlayerName(r));
    SetText(aiName, engine::Prefs::GetString(findMultiPlayer::kAIName, ""));
    SetText(aiCoinsAmount, std::to_string(betAmount));
    SetText(playerCoinsAmount, std::to_string(betAmount));
    SetText(totalBetAmount, std::to_string(2 * betAmount));
    // Gives 0 or 1, drawn once here, so repeated presses on rematch get the same answer about the
    // rival.
    randObject1 = engine::Random::Shared().Range(0, 2);
    engine::Animator* anim = animMultiplayer.get();
    // The handler is bound before either clip is played, so the clip's event finds it.
    if (anim)
        anim->eventHandlers().Add(kCountCoinsEvent, this, &MultiplayerCompleteStats::CountCoins);
    if (PlayerWonTheRace()) {
        SetActive(lossObjects, false);
        SetActive(winObjects, true);
        // The pot covers the stake already taken: with 1500 left after staking 500, a win gives
        // 2500, a net gain of 500.
        r.currentCash.cash += 2 * betAmount;
        if (anim) anim->Play(kWinAnimation);
        findMultiPlayer::betAmount *= 2;
        checkHere = 0;
    } else {
        SetActive(lossObjects, true);
        SetActive(winObjects, false);
        if (anim) anim->Play(kLossAnimation);
        // The label was set to the stake above, so a stake of 500 gives the rival 1000 to show
        // after the flight.
        checkHere = 2 * ShownNumber(aiCoinsAmount, betAmount);
        findMultiPlayer::betAmount = 0;
    }
    SaveProgress(r);
}

// Runs when the coins have landed. With a stake of 500, a win shows 1000 for the player and 0 for
// the rival, a loss the reverse; Start prepared both figures.
void MultiplayerCompleteStats::CountCoins() {
    SetText(aiCoinsAmount, std::to_string(checkHere));
    SetText(playerCoinsAmount, std::to_string(findMultiPlayer::betAmount));
    SetText(totalBetAmount, "0");
}

void MultiplayerCompleteStats::HomeFunction() {
    if (GameManager* run = GameManager::instance.get(); run && run->loadingPanel)
        run->loadingPanel();
    // The time scale outlives the scene, so it is put back to normal before the menu loads.
    engine::Time::SetTimeScale(1);
    NewModeManager::isModeSelectionShouldEnabled = Record().lastSelectedMode == kBetRace;
    engine::Scenes::LoadScene(kMenuScene);
}

void MultiplayerCompleteStats::RematchButtonClickced() {
    try {
        Rematch();
    } catch (const std::exception& e) {
        engine::Log(std::string("Exception :") + e.what());
    }
}

void MultiplayerCompleteStats::Rematch() {
    PrefrencesManager& r = Record();
    // The stake comes from the record because Start has doubled or zeroed the figure in
    // findMultiPlayer.
    const int stake = r.betAmount;
    if (randObject1 == 1) {
        SetActive(opponantLeftPanel, true);
    } else {
        SetActive(opponantLeftPanel, false);
        if (r.currentCash.cash < stake) {
            SetActive(notEnoughCash, true);
        } else {
            r.currentCash.cash -= stake;
            // The stake leaves the cash for good the moment it is staked, as a bet does.
            SaveProgress(r);
            if (CompleteStats* screen = completeStatsObject.get()) screen->RestartFunction();
        }
    }
    // Reported for every outcome that gets here, including a rival who has left and a player short
    // of cash.
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->MultiplayerRematch(stake);
}

}  // namespace game
