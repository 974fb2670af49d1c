/*
 * Turns the menu's requests for free cash into rewarded videos and pays them out once the
 * advertising manager reports a reward. A button handler raises a pending flag and asks for a
 * video; nothing is paid at that point. Awake registers three grant functions, and each one tests
 * its own flag, lowers it and pays, or returns false so that the reward is left unclaimed. The
 * flags are therefore the only link between a request and its payout. The bonus is the exception:
 * it pays at once, without a video.
 */
#include "game/menus/new_menu_ads_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/saturating.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/new_mode_manager.h"
#include "game/menus/new_rewarded_videos_manager_menu.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"

namespace game {

engine::Ref<NewMenuAdsManager> NewMenuAdsManager::menuAdsManagerInstance;
bool NewMenuAdsManager::addCash = false;

namespace {

// Shows the new balance and saves it; without the cash display the record is saved anyway.
void AddCash(PrefrencesManager* record, int cash) {
    // A null record falls back to the shared one, so a grant can still pay when no menu instance
    // exists.
    PrefrencesManager& p = record ? *record : PrefrencesManager::Shared();
    engine::CountUp(p.currentCash.cash, cash);
    if (CashManagerScript* c = CashManagerScript::instance.get())
        c->SetTotalCurrencyFunction();
    else
        SaveProgress(p);
}

bool GrantFreeCash() {
    if (!NewMenuAdsManager::addCash) return false;
    // Lowered before paying, so a second call for the same video finds no request and returns
    // false.
    NewMenuAdsManager::addCash = false;
    NewMenuAdsManager* m = NewMenuAdsManager::menuAdsManagerInstance.get();
    AddCash(m ? m->preffManager : nullptr, NewMenuAdsManager::kVideoCash);
    return true;
}

bool GrantLadderStep() {
    NewMenuAdsManager* m = NewMenuAdsManager::menuAdsManagerInstance.get();
    if (!m || !m->isFreeCashPanel) return false;
    m->isFreeCashPanel = false;
    // Adds no cash here: the amount remembered at the request is handed to the ladder, which
    // handles the step.
    if (NewRewardedVideosManagerMenu* ladder = NewRewardedVideosManagerMenu::ins.get())
        ladder->VideoNumber(m->cashToAdd);
    return true;
}

bool GrantNotEnoughCash() {
    NewMenuAdsManager* m = NewMenuAdsManager::menuAdsManagerInstance.get();
    if (!m || !m->isNotEnoughCashPanel) return false;
    m->isNotEnoughCashPanel = false;
    // The panel is closed and the garage requested before the balance changes.
    m->OffBuyPanel();
    AddCash(m->preffManager, NewMenuAdsManager::kVideoCash);
    return true;
}

void ShowVideo() {
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

}  // namespace

NewMenuAdsManager::NewMenuAdsManager() : preffManager(&PrefrencesManager::Shared()) {}

void NewMenuAdsManager::Awake() {
    menuAdsManagerInstance = this;
    isNotEnoughCashPanel = false;
    isFreeCashPanel = false;
    // Being static, this flag outlives the instance, so a request left by an earlier menu is
    // dropped here.
    addCash = false;
    _ads_manager::SetRewardBranch(RewardBranch::addCash, &GrantFreeCash);
    _ads_manager::SetRewardBranch(RewardBranch::isFreeCashPanel, &GrantLadderStep);
    _ads_manager::SetRewardBranch(RewardBranch::isNotEnoughCashPanel, &GrantNotEnoughCash);
}

void NewMenuAdsManager::Start() {
    engine::AudioListener::pause = false;
}

void NewMenuAdsManager::PlayClick() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

// Lowers this class's own three flags too, so callers must raise theirs afterwards; the other
// order would lose the request.
void NewMenuAdsManager::ClearOtherRequests() {
    isNotEnoughCashPanel = false;
    isFreeCashPanel = false;
    addCash = false;
    NewModeManager::isCallingForUnlockgVideo = false;
    if (NewBikeSelectionScript* garage = NewBikeSelectionScript::bikeSelectionInstance.get()) {
        garage->isWatchVideoGetFreeBike = false;
        garage->isWatchVideoGetFreeCharacterCustom = false;
    }
}

void NewMenuAdsManager::FreeVideoRewarded() {
    PlayClick();
    ClearOtherRequests();
    addCash = true;
    ShowVideo();
}

void NewMenuAdsManager::RewardedVideoCallingFreeCashPanel(int videoNumberCalling) {
    PlayClick();
    // The grant function takes no arguments, so the amount has to wait here until the video is
    // rewarded.
    cashToAdd = videoNumberCalling;
    ClearOtherRequests();
    isFreeCashPanel = true;
    ShowVideo();
}

void NewMenuAdsManager::NotEnoughCashFreepanel() {
    PlayClick();
    isFreeCashPanel = false;
    addCash = false;
    isNotEnoughCashPanel = true;
    ShowVideo();
}

void NewMenuAdsManager::HideButtton() {
    if (engine::Button* b = freeCashRewardedButton.get()) b->interactable = false;
}

void NewMenuAdsManager::CallFreeCashBonus() {
    PlayClick();
    PrefrencesManager& p = preffManager ? *preffManager : PrefrencesManager::Shared();
    // With kBonusCash at 500, a balance of 1200 becomes 1700.
    engine::CountUp(p.currentCash.cash, kBonusCash);
    if (engine::Button* b = freeCashBonusButton.get()) b->interactable = false;
    if (CashManagerScript* c = CashManagerScript::instance.get())
        c->SetTotalCurrencyFunction();
    else
        SaveProgress(p);
}

void NewMenuAdsManager::OffBuyPanel() {
    if (engine::GameObject* panel = notEnoughCash.get()) panel->SetActive(false);
    GenericButtonsManager* buttons = GenericButtonsManager::genericButtonManagerInstance.get();
    // Hiding the panel does not depend on this step, which needs both the buttons manager and a
    // garage view.
    if (buttons && garageView) buttons->NextViewToEnablePush(garageView.get());
}

}  // namespace game
