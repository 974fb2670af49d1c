/*
 * Runs the free-cash ladder from the watched count in the progress record. VideoNumber pays and
 * raises the count, and LayOut turns it into button states, marks and a target animation speed. A
 * delayed call then applies that speed to the animator. Start either resets the count or lays out
 * the stored one.
 */
#include "game/menus/new_rewarded_videos_manager_menu.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/base/saturating.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

engine::Ref<NewRewardedVideosManagerMenu> NewRewardedVideosManagerMenu::ins;

namespace {
void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
void SetInteractable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

NewRewardedVideosManagerMenu::NewRewardedVideosManagerMenu()
    : preffManager(&PrefrencesManager::Shared()) {}

// Listed in ladder order, so index i here and in Marks is the same step. Entries can be null,
// which the helpers above skip.
std::array<engine::Button*, NewRewardedVideosManagerMenu::kSteps>
NewRewardedVideosManagerMenu::Buttons() const {
    return {videoObjectDeal1.get(), videoObjectDeal2.get(), videoObjectDeal3.get(),
            videoObjectDeal4.get()};
}

std::array<engine::GameObject*, NewRewardedVideosManagerMenu::kSteps>
NewRewardedVideosManagerMenu::Marks() const {
    return {rewardTxt1.get(), rewardTxt2.get(), rewardTxt3.get(), rewardTxt4.get()};
}

void NewRewardedVideosManagerMenu::Awake() {
    ins = this;
    animSpeed = 1;
}

void NewRewardedVideosManagerMenu::OnEnable() {
    SetValueOnCash();
}

void NewRewardedVideosManagerMenu::Start() {
    PrefrencesManager* p = preffManager;
    if (!p) return;
    // With 4 last seen and 5 now, the ladder resets and stores 5; later visits in that launch find
    // the numbers equal and keep the count.
    if (p->temp_session_Count < p->session_Count) {
        // The first visit of a new launch: the ladder starts over.
        p->temp_session_Count = p->session_Count;
        p->howManyAdsWatched = 0;
        const auto buttons = Buttons();
        for (int i = 0; i < kSteps; ++i)
            SetInteractable(buttons[i], i == 0);
        for (engine::GameObject* mark : Marks())
            SetActive(mark, false);
        SetActive(allRewardClaimed.get(), false);
        SaveProgress(*p);
    } else {
        LayOut();
    }
}

void NewRewardedVideosManagerMenu::VideoNumber(int cashNumber) {
    PrefrencesManager& p = preffManager ? *preffManager : PrefrencesManager::Shared();
    engine::CountUp(p.currentCash.cash, cashNumber);
    // Capped at the last step: a further reward still pays, but the count stays at 4.
    p.howManyAdsWatched = std::min(p.howManyAdsWatched + 1, kSteps);
    LayOut();
    if (CashManagerScript* c = CashManagerScript::instance.get())
        c->SetTotalCurrencyFunction();
    else
        SaveProgress(p);
}

void NewRewardedVideosManagerMenu::LayOut() {
    // The animation runs at once, even on a finished ladder, whose speed of 0 is applied a second
    // later.
    if (engine::Animator* a = freeCashAnim.get()) a->SetSpeed(1);
    animSpeed = 1;
    const int watched = preffManager ? std::clamp(preffManager->howManyAdsWatched, 0, kSteps) : 0;
    const auto buttons = Buttons();
    const auto marks = Marks();
    // With 2 watched, buttons 0 and 1 are off, 2 is on, 3 is off, and the first two marks show.
    // With 4 watched no index matches, so every button is off.
    for (int i = 0; i < kSteps; ++i) {
        // Step 0 leaves the later buttons as they are; every other count opens just the next.
        if (i == watched)
            SetInteractable(buttons[i], true);
        else if (i < watched || watched > 0)
            SetInteractable(buttons[i], false);
        SetActive(marks[i], i < watched);
    }
    SetActive(allRewardClaimed.get(), watched == kSteps);
    if (watched == kSteps) animSpeed = 0;
    FollowASecondLater();
}

// Draws only the finished ladder. Below four steps the buttons and marks keep the state Start or
// VideoNumber gave them.
void NewRewardedVideosManagerMenu::SetValueOnCash() {
    const int watched = preffManager ? preffManager->howManyAdsWatched : 0;
    if (watched >= kSteps) {
        for (engine::Button* b : Buttons())
            SetInteractable(b, false);
        for (engine::GameObject* mark : Marks())
            SetActive(mark, true);
        SetActive(allRewardClaimed.get(), true);
        animSpeed = 0;
    } else {
        animSpeed = 1;
    }
    FollowASecondLater();
}

void NewRewardedVideosManagerMenu::FollowASecondLater() {
    // A second after the latest layout: an earlier one's call would act too soon.
    CancelInvoke(&NewRewardedVideosManagerMenu::ApplyAnimationSpeed);
    Invoke(&NewRewardedVideosManagerMenu::ApplyAnimationSpeed, kAnimationDelay);
}

void NewRewardedVideosManagerMenu::ApplyAnimationSpeed() {
    // Reads the speed when the delay ends, so a change made during that second is the one applied.
    if (engine::Animator* a = freeCashAnim.get()) a->SetSpeed(animSpeed);
}

}  // namespace game
