/*
 * Runs a seven-day claim calendar from a day counter in the shared preferences record and a claim
 * time kept in the engine's prefs. A delayed check after the menu starts either opens the panel on
 * the day now due or just ticks the days already claimed. A claim pays the reward, moves the
 * counter on, updates the icons and starts two delayed calls that play the panel out, pop it and
 * show the back button again. Bike and outfit rewards go through the garage behaviour, so they
 * depend on its instance being there.
 */
#include "game/menus/mm_daily_reward.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/prefs.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"

namespace game {

namespace {
constexpr const char* kClaimTime = "Reward_Claim_Datetime";
constexpr int kDays = 7;
}  // namespace

bool MM_DailyReward::weeklyReward = false;

void MM_DailyReward::Awake() {
    if (!prefs) prefs = &PrefrencesManager::Shared();
    nextRewardDelay = 86400.0;
}

void MM_DailyReward::Start() {
    Invoke(&MM_DailyReward::CheckEverythingAfterFewSecond, 1.5f);
}

// Days count from 1, so day 3 is list[2]. A day outside the list or an empty slot is passed over,
// so a scene may wire fewer icons than there are days.
void MM_DailyReward::Show(std::vector<engine::Ref<engine::GameObject>>& list, int day, bool on) {
    if (day < 1 || day > static_cast<int>(list.size())) return;
    if (engine::GameObject* o = list[static_cast<std::size_t>(day - 1)].get()) o->SetActive(on);
}

double MM_DailyReward::SecondsSinceLastClaim() const {
    // Zero is below the delay, so with no stored time CheckForRewards just ticks the past days and
    // does not open a claim.
    if (!engine::Prefs::HasKey(kClaimTime)) return 0;  // the current time stands in
    const std::string text = engine::Prefs::GetString(kClaimTime);
    const std::optional<engine::DateTime> claimed = engine::DateTime::Parse(text);
    if (!claimed) {
        engine::Log("The stored daily reward claim time '" + text +
                    "' is not a date; it counts as no claim");
        // Returning the delay itself satisfies the <= test in CheckForRewards, so an unreadable
        // time opens the claim instead of blocking it.
        return nextRewardDelay;
    }
    return engine::DateTime::Now().SecondsSince(*claimed);
}

void MM_DailyReward::CheckEverythingAfterFewSecond() {
    // Day 1 has no earlier claim to measure from, so it skips the time test.
    if (prefs->dailyRewardNumber == 1)
        ClaimButtonActivation();
    else
        CheckForRewards();
}

void MM_DailyReward::CheckForRewards() {
    // A clock set back gives a negative time: the calendar stays shut.
    if (nextRewardDelay <= SecondsSinceLastClaim())
        ClaimButtonActivation();
    else
        EnableReward();
}

void MM_DailyReward::ClaimButtonActivation() {
    const int day = prefs->dailyRewardNumber;
    // The counter is the next day to claim. At 8 the calendar is finished, and returning here
    // leaves the panel shut and the back button as it was.
    if (day < 1 || day > kDays) return;
    if (engine::GameObject* back = backButton.get()) back->SetActive(false);
    weeklyReward = false;
    Show(rewardAvailIcon, day, true);
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePush(dailyRewardPanelView.get());
    if (day >= 2) EnableReward();
}

void MM_DailyReward::EnableReward() {
    // With the counter at 4 this ticks days 1 to 3 and leaves day 4's icon alone, as
    // ClaimButtonActivation has just lit it. At 8 the kDays bound ends the loop after day 7.
    for (int d = 1; d < prefs->dailyRewardNumber && d <= kDays; ++d) {
        Show(rewardAvailIcon, d, false);
        Show(ticks, d, true);
    }
}

// Opens the panel with no time test: past days are ticked, but no icon is lit as claimable and the
// back button stays as it is.
void MM_DailyReward::EnableDailyRewardPanel() {
    weeklyReward = false;
    EnableReward();
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePush(dailyRewardPanelView.get());
}

void MM_DailyReward::UnlockEverything() {
    PrefrencesManager& p = *prefs;
    p.isEverythingUnlocked = true;
    // The lists are the record's own: a shorter one ends the unlocking with what is done.
    for (Mode& mode : p.mode) {
        mode.modeUnlocked = 1;
        for (Enviroment& env : mode.enviroment) {
            env.environmentUnlocked = 1;
            for (Level& level : env.levels) {
                level.levelUnlocked = 1;
                for (int& s : level.totalStar.star)
                    s = 1;
            }
        }
    }
    // Starts at 1, so bike 0 keeps whatever ownership the record has, while its paints are
    // unlocked below with the others.
    for (std::size_t b = 1; b < 4 && b < p.bikeSelection.size(); ++b)
        p.bikeSelection[b].bikeNumber = 1;
    for (std::size_t i = 0; i < 5 && i < p.riderCustoms.totalPresetsValue.size(); ++i)
        p.riderCustoms.totalPresetsValue[i] = 1;
    for (std::size_t b = 0; b < 4 && b < p.bikeSelection.size(); ++b)
        for (std::size_t c = 0; c < 4 && c < p.bikeSelection[b].bodyColors.size(); ++c)
            p.bikeSelection[b].bodyColors[c] = 1;
}

void MM_DailyReward::DailyRewardClaimer(int rewardDay) {
    PrefrencesManager& p = *prefs;
    NewBikeSelectionScript* garage = NewBikeSelectionScript::bikeSelectionInstance.get();
    if (rewardDay == 1) {
        p.currentCash.cash += 1000;
        Show(rewardAvailIcon, 1, false);
        Show(ticks, 1, true);
        p.dailyRewardNumber += 1;
        // A claim time already stored (an older install) is kept.
        if (engine::Prefs::GetString(kClaimTime).empty())
            engine::Prefs::SetString(kClaimTime, engine::DateTime::Now().ToString());
        // After one claim the wait goes from 86400 to 172800 seconds; Awake puts it back to 86400.
        nextRewardDelay *= 2;
    } else if (rewardDay >= 2 && rewardDay <= kDays) {
        p.dailyRewardNumber += 1;
        switch (rewardDay) {
            case 2:
                p.currentCash.cash += 5000;
                break;
            case 3:
                if (garage) {
                    // The grant works on the bike the garage is showing, so index 3 must be put
                    // there first. The call then marks that bike owned, saves and shows it.
                    garage->tempBikeNumber = 3;
                    garage->SetBikeForUnlockingWithVideo();
                }
                break;
            case 4:
                p.currentCash.cash += 10000;
                break;
            case 5:
                p.currentCash.cash += 50000;
                break;
            case 6:
                if (garage) {
                    for (std::size_t i = 0; i < 5 && i < p.riderCustoms.totalPresetsValue.size();
                         ++i)
                        p.riderCustoms.totalPresetsValue[i] = 1;
                    // Must follow the loop: with the flags set, the check takes its owned branch
                    // and makes the outfit on show the selected one.
                    garage->CheckIfPresetIsUnlocked();
                    p.riderCustoms.selectedPresetValue = garage->presetNumber;
                    garage->tempValueOfPresetNumber = garage->presetNumber;
                }
                break;
            case 7:
                UnlockEverything();
                break;
        }
        Show(rewardAvailIcon, rewardDay, false);
        Show(ticks, rewardDay, true);
        engine::Prefs::SetString(kClaimTime, engine::DateTime::Now().ToString());
        nextRewardDelay *= 2;
    }
    if (engine::AudioSource* s = claimedSoundEffect.get()) s->Play();
    // The closing animation starts 0.75 s after the claim and afterSec pops the view 0.5 s later,
    // 1.25 s in total.
    Invoke(&MM_DailyReward::DisableDailyRewardPanel, 0.75f);
    if (CashManagerScript* cash = CashManagerScript::instance.get())
        cash->SetTotalCurrencyFunction();
}

void MM_DailyReward::DisableDailyRewardPanel() {
    if (UIViews* view = dailyRewardPanelView.get())
        if (auto* anim = view->GetComponent<engine::Animator>()) anim->Play("ReverseAnim");
    Invoke(&MM_DailyReward::afterSec, 0.5f);
}

void MM_DailyReward::afterSec() {
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePop(dailyRewardPanelView.get());
    if (engine::GameObject* back = backButton.get()) back->SetActive(true);
}

}  // namespace game
