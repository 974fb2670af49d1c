/*
 * Turns a press on a bet button into a started bet or a refusal. An accepted stake is taken from
 * the record that CashManagerScript holds, then LevelSelectionManager opens the next panel.
 */
#include "game/multiplayer/multiplayer_coins_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

void MultiplayerCoinsHandler::CheckforCoins(int betAmount) {
    CashManagerScript* cash = totalCash.get();
    LevelSelectionManager* levels = levelSelectionObject.get();
    // Without the cash, its record or the level manager, the press ends here, unreported.
    if (!cash || !levels || !cash->playerPrefsManager) return;
    PrefrencesManager& r = *cash->playerPrefsManager;
    // A stake equal to the cash is accepted: 500 of 500 leaves 0.
    if (r.currentCash.cash < betAmount) {
        if (NewBikeSelectionScript* garage = NewBikeSelectionScript::bikeSelectionInstance.get())
            if (engine::GameObject* notice = garage->notEnoughCash.get()) notice->SetActive(true);
    } else {
        r.currentCash.cash -= betAmount;
        r.betAmount = betAmount;
        cash->SetTotalCurrencyFunction();  // shows the cash and saves the record
        r.lastSelecteEnvironment = 0;
        // The upper bound is exclusive, giving levels 0 to 14.
        r.lastSelecteLevel = engine::Random::Shared().Range(0, kBetLevels);
        if (r.isMultiplayer_Data_Entered)
            levels->EnableBetSystemPanel();
        else
            levels->EnableSearchingPanelAfterPlayerData();
        // Enabling the search panel puts kShownStake into this figure, so the real stake has to be
        // written after the panel opens.
        if (findMultiPlayer::findMultiPlayerInstan) findMultiPlayer::betAmount = betAmount;
    }
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->MultiplayerEvents(betAmount);
}

}  // namespace game
