/*
 * Awake publishes the instance, has the shared record loaded, shows and saves the balance, then
 * imports the older cash value if that was not done before. The steps after loading do nothing
 * when playerPrefsManager is null.
 */
#include "game/progress/cash_manager_script.h"

#include <string>

#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

engine::Ref<CashManagerScript> CashManagerScript::instance;

CashManagerScript::CashManagerScript() : playerPrefsManager(&PrefrencesManager::Shared()) {}

void CashManagerScript::Awake() {
    instance = this;
    // It shows and saves the record at once: the stored progress must be in it by then.
    if (playerPrefsManager == &PrefrencesManager::Shared()) EnsureProgressLoaded();
    SetTotalCurrencyFunction();
    if (playerPrefsManager && playerPrefsManager->setValueForOnce == 0) {
        // Set before the import so that the import's own save carries the flag along with the
        // cash. Without the old key the import returns early, and the flag waits in memory for a
        // later save.
        playerPrefsManager->setValueForOnce = 1;
        SetCoinsValueOneTime();
    }
}

void CashManagerScript::SetTotalCurrencyFunction() {
    if (!playerPrefsManager) return;
    if (engine::Text* t = topbarCashText.get())
        t->SetText(std::to_string(playerPrefsManager->currentCash.cash));
    SaveProgress(*playerPrefsManager);
}

void CashManagerScript::SetCoinsValueOneTime() {
    if (!playerPrefsManager || !engine::Prefs::HasKey(prefkeys::kCoins)) return;
    playerPrefsManager->currentCash.cash = engine::Prefs::GetInt(prefkeys::kCoins);
    SaveProgress(*playerPrefsManager);
}

}  // namespace game
