#include "game/services/bs_share_time_checker.h"

#include "engine/base/saturating.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/custom_events_manager.h"
#include "game/services/service_settings.h"

namespace game {

BS_ShareTimeChecker::BS_ShareTimeChecker() : prefManager(&PrefrencesManager::Shared()) {}

void BS_ShareTimeChecker::OnEnable() {
    btnClicked = false;
}

void BS_ShareTimeChecker::OnShareForCashClick() {
    btnClicked = true;
    shareClickTime = engine::DateTime::Now();
}

void BS_ShareTimeChecker::OnApplicationFocus(bool focused) {
    focusBool = focused;
    if (btnClicked && !focused) checkForTotalShareTime = true;
}

void BS_ShareTimeChecker::Update() {
    // A phone stops rendering while the player shares, so its first frame is the return; a
    // desktop window goes on drawing unfocused, so the check waits for the focus to come back.
    if (!checkForTotalShareTime || !focusBool) return;
    checkForTotalShareTime = false;
    btnClicked = false;
    returnTime = engine::DateTime::Now();
    difference = returnTime.SecondsSince(shareClickTime);
    if (!Pays(difference) || !prefManager) return;
    engine::CountUp(prefManager->currentCash.cash, kShareBonus);
    if (CashManagerScript* cash = CashManagerScript::instance.get())
        cash->SetTotalCurrencyFunction();  // shows the balance and saves
    else
        SaveProgress(*prefManager);
    if (engine::GameObject* n = rewardNotice.get()) {
        n->SetActive(true);
        Invoke(&BS_ShareTimeChecker::HideRewardNotice, 2.0f);
    }
}

void BS_ShareTimeChecker::HideRewardNotice() {
    if (engine::GameObject* n = rewardNotice.get()) n->SetActive(false);
}

bool OpenSharePage() {
    CustomEventsManager::DontCountNextReturn();
    return engine::Application::OpenURL(ServiceSettings::Current().ShareAddress());
}

}  // namespace game
