/*
 * Leads the player from mode to environment to level selection, and offers a video for what is
 * still locked. Each choice sets the static current mode or environment, updates the shared
 * progress record and pushes the next view. An offer stores a video number, and the later reward
 * uses that number to decide what to open. The reward comes in through the function registered in
 * Awake, which acts only while the static calling flag is set. The environment buttons are drawn
 * from the record for the current mode, so the mode must be set before they are refreshed.
 */
#include "game/menus/new_mode_manager.h"
#include "game/menus/ui_views.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/content/content_gate.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/menu_videos.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

engine::Ref<NewModeManager> NewModeManager::ins;
int NewModeManager::currentModeNumber = 0;
int NewModeManager::currentEnvironment = 0;
bool NewModeManager::isCallingForUnlockgVideo = false;
bool NewModeManager::isModeSelectionShouldEnabled = false;
bool NewModeManager::isMultiplayerFromComplete = false;

namespace {
// Indices into a mode's environment list. Index 0, the desert, has no constant because its lock is
// neither read nor changed here.
constexpr std::size_t kLava = 1, kSnow = 2, kCity = 3;
constexpr float kFirstCheck = 0.05f, kSecondCheck = 0.55f, kRewardDelay = 0.1f;

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
void SetActive(const engine::Ref<engine::Button>& b, bool active) {
    if (engine::Button* g = b.get()) g->gameObject()->SetActive(active);
}
void Click(const engine::Ref<engine::Button>& b) {
    if (engine::Button* g = b.get()) g->onClick.Invoke();
}
// The advertising manager's branch for a watched unlock video.
bool GrantUnlock() {
    // The flag is cleared before the reward is passed on, so a second call without a new request
    // returns false and unlocks nothing.
    if (!NewModeManager::isCallingForUnlockgVideo) return false;
    NewModeManager::isCallingForUnlockgVideo = false;
    if (NewModeManager* m = NewModeManager::ins.get()) m->CallsOnVideoRewardForModeAndEnvUnlock();
    return true;
}
void Event(const char* name) {
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->UserTrackingFunnel(name);
}
}  // namespace

NewModeManager::NewModeManager() : prefManager(&PrefrencesManager::Shared()) {}

void NewModeManager::Awake() {
    ins = this;
    _ads_manager::SetRewardBranch(RewardBranch::isCallingForUnlockgVideo, &GrantUnlock);
    HidePopUp();
    isUnlockWithVideo = false;
    // Statics outlive this object, so a choice from an earlier menu load is reset here. The two
    // reopen flags are left alone because the delayed checks below still have to read them.
    currentModeNumber = 0;
    currentEnvironment = 0;
    isCallingForUnlockgVideo = false;
    if (prefManager) {
        // The stored mode is one above the current one: mode 0 is kept as 1.
        prefManager->lastSelectedMode = currentModeNumber + 1;
        prefManager->lastSelecteEnvironment = currentEnvironment + 1;
    }
    CheckIfEnvironmentUnlocked();
    // The same check is queued twice. The first run clears the flags it acts on, so the second
    // clicks again only if a flag was set in between.
    Invoke(&NewModeManager::callAfterSomeTime, kFirstCheck);
    Invoke(&NewModeManager::callAfterSomeTime, kSecondCheck);
}

void NewModeManager::ClickStuntNowButtons() {
    for (const engine::Ref<engine::Button>& b : StuntNowButton)
        Click(b);
}

void NewModeManager::callAfterSomeTime() {
    // Both flags are cleared before the clicks, so when both were set the block below does not
    // click the buttons a second time.
    if (isModeSelectionShouldEnabled) {
        isModeSelectionShouldEnabled = false;
        isMultiplayerFromComplete = false;
        ClickStuntNowButtons();
    }
    if (isMultiplayerFromComplete) {
        isMultiplayerFromComplete = false;
        ClickStuntNowButtons();
    }
}

void NewModeManager::PlayClick() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

void NewModeManager::Push(UIViews* view) {
    // Without a live GenericButtonsManager the request is dropped: the callers' other changes
    // still happen, but no view opens.
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePush(view);
}

void NewModeManager::CheckIfEnvironmentUnlocked() {
    if (!prefManager) return;
    PrefrencesManager& r = *prefManager;
    try {
        // A reference into the record, so the city's unlock below is written there. A short list
        // throws partway: with two entries the lava buttons are updated, then the snow lookup
        // throws and the snow and city buttons keep their state.
        std::vector<Enviroment>& envs =
            r.mode.at(static_cast<std::size_t>(currentModeNumber)).enviroment;
        const bool lava = envs.at(kLava).environmentUnlocked == 1;
        SetActive(lavaGrayButton, !lava);
        SetActive(lavaNormalButton, lava);
        SetActive(lavaEnvButton, lava);
        const bool snow = envs.at(kSnow).environmentUnlocked == 1;
        SetActive(snowGrayButton, !snow);
        SetActive(snowNormalButton, snow);
        SetActive(snowEnvButton, snow);
        Enviroment& city = envs.at(kCity);
        const LevelSelectionManager* levels = LevelSelectionManager::ins.get();
        // Either count opens the city from 10 on; 9 is not enough. Below that, a flag that is
        // neither 0 nor 1 leaves the city buttons as they were.
        if (city.environmentUnlocked == 1 || r.uniqueLevels > 9 ||
            (levels && levels->totalLevelsUnlocked > 9)) {
            SetActive(cityGrayButton, false);
            SetActive(cityEnvButton, true);
            // Keeps the opening in this mode's entry, so later checks pass on the flag without
            // looking at the counts.
            city.environmentUnlocked = 1;
        } else if (city.environmentUnlocked == 0) {
            SetActive(cityGrayButton, true);
            SetActive(cityEnvButton, false);
        }
    } catch (const std::out_of_range&) {
        // The bet race has no environments of its own: nothing to show.
    }
    engine::Log("Unique Leves " + std::to_string(r.uniqueLevels));
}

// The picture index is compared only with the list's end, so callers must pass zero or more. If
// the list is too short, the old sprite stays while the title and number still change.
void NewModeManager::ShowPopUp(int picture, const char* title, int videoNumber) {
    SetActive(rewardedVideoForModeUnlocking, true);
    if (engine::UiImage* img = spriteImg.get();
        img && picture < static_cast<int>(popUpPanelImages.size()))
        img->sprite = popUpPanelImages[static_cast<std::size_t>(picture)];
    if (engine::Text* t = popUpTitleTxt.get()) t->SetText(title);
    // Hiding the pop-up does not clear this number; it stands until the next offer replaces it.
    rewardedVideoNumber = videoNumber;
}

void NewModeManager::HidePopUp() {
    SetActive(rewardedVideoForModeUnlocking, false);
}

// Takes the mode's one-based number. The current mode changes even when that mode is locked, but
// the stored mode changes only when it is open, which lets OffRewardedPanel go back. With 1
// stored, choosing a locked 3 sets the current mode to 2 and keeps 1; closing the panel then
// selects mode 0 again.
void NewModeManager::CheckDifferentModeEnabling(int environmentNumber) {
    PlayClick();
    if (!prefManager) return;
    PrefrencesManager& r = *prefManager;
    // A mode with no entry in the record counts as locked.
    auto open = [&](std::size_t m) { return m < r.mode.size() && r.mode[m].modeUnlocked == 1; };
    const char* event = nullptr;
    switch (environmentNumber) {
        case 3:
            currentModeNumber = 2;
            if (open(2))
                r.lastSelectedMode = 3;
            else
                ShowPopUp(1, "WATCH AD TO UNLOCK CHALLENGE MODE", 1);
            if (engine::Text* t = modeTxt.get()) t->SetText("CHALLENGE MODE");
            Push(environmentSelection.get());
            event = "challenge_mode";
            break;
        case 2:
            currentModeNumber = 1;
            if (open(1))
                r.lastSelectedMode = 2;
            else
                ShowPopUp(0, "WATCH AD TO UNLOCK MULTIPLAYER MODE", 0);
            if (engine::Text* t = modeTxt.get()) t->SetText("MULTIPLAYER MODE");
            Push(environmentSelection.get());
            event = "multiplayer_mode";
            break;
        case 1:
            r.lastSelectedMode = 1;
            currentModeNumber = 0;
            Push(environmentSelection.get());
            if (engine::Text* t = modeTxt.get()) t->SetText("EASY MODE");
            event = "easy_mode";
            break;
        default:
            break;
    }
    if (event) Event(event);
    // Comes after the switch because it reads the current mode set there.
    CheckIfEnvironmentUnlocked();
}

void NewModeManager::OnlineBetSystem() {
    Push(multiplayerSettings.get());
    // Both numbers are 4 here, unlike the other modes, whose stored number is one above the
    // current one.
    currentModeNumber = 4;
    if (prefManager) prefManager->lastSelectedMode = 4;
    Event("online_bet_mode");
}

void NewModeManager::SetBackground(const std::shared_ptr<engine::Sprite>& picture) {
    for (const engine::Ref<engine::UiImage>& img : backGroundImage)
        if (engine::UiImage* i = img.get()) i->sprite = picture;
}

void NewModeManager::ModeSelectedWithEnvironment(int currentEnv) {
    PlayClick();
    currentEnvironment = currentEnv;
    // The record takes the zero-based number while the static keeps the one-based one: the desert
    // is 1 there and 0 here.
    if (prefManager) prefManager->lastSelecteEnvironment = currentEnv - 1;
    LevelSelectionManager* levels = LevelSelectionManager::ins.get();
    if (levels) levels->CheckingForLockingUnlocking();
    Push(levelSelectionView.get());
    // Puts the level view on its first page with the left button hidden. The right button shows
    // only where a second page exists, which below is the desert alone.
    auto firstPage = [&](bool secondPageExists) {
        if (!levels) return;
        levels->IsRightLevelButtonClicked(false);
        SetActive(levels->leftButton, false);
        SetActive(levels->rightButton, secondPageExists);
    };
    switch (currentEnv - 1) {
        case 0:
            SetBackground(desertbackGround);
            firstPage(true);
            Event("desert_env");
            break;
        case 1:
            SetBackground(lavabackGround);
            firstPage(false);
            Event("lava_env");
            break;
        case 2:
            SetBackground(snowbackGround);
            firstPage(false);
            Event("snow_env");
            break;
        case 3:
            SetBackground(cityBackGround);
            firstPage(false);
            break;
        default:
            break;
    }
}

// Takes 1 for lava, 2 for snow and 3 for the city. The city gets no video offer, only the panel
// about playing levels, since progress opens it. The download check comes first and stops all
// three.
void NewModeManager::UnlockEnv(int isLava) {
    PlayClick();
    if (!canDownloadData()) {
        SetActive(notEnoughMemory, true);
        return;
    }
    if (isLava == 1) ShowPopUp(2, "WATCH AD TO UNLOCK VOLCANIC LAVA", 2);
    if (isLava == 2) ShowPopUp(3, "WATCH AD TO UNLOCK ATLANTIC SNOW", 3);
    if (isLava == 3) SetActive(firstPlay10Levels, true);
}

void NewModeManager::RewardedVideoUnlock() {
    // Set before the video is requested, so GrantUnlock accepts the reward even if it arrives
    // during the call below.
    isCallingForUnlockgVideo = true;
    menu_videos::ShowRewardedVideo();
}

void NewModeManager::CallsOnVideoRewardForModeAndEnvUnlock() {
    // Queues the unlock, so it runs from this behaviour's timer and not inside the reward
    // callback.
    Invoke(&NewModeManager::UnlockedModeAndEnvRewardedWithVideo, kRewardDelay);
}

void NewModeManager::UnlockedModeAndEnvRewardedWithVideo() {
    HidePopUp();
    if (!prefManager || rewardedVideoNumber < 0) return;
    PrefrencesManager& r = *prefManager;
    // Opens the environment only in the mode that is current when the reward runs; the other modes
    // keep their own locks.
    auto openEnv = [&](std::size_t env) {
        try {
            r.mode.at(static_cast<std::size_t>(currentModeNumber))
                .enviroment.at(env)
                .environmentUnlocked = 1;
        } catch (const std::out_of_range&) {
            return;  // the bet race has no environments
        }
    };
    switch (rewardedVideoNumber) {
        case 0:
            // No view is pushed for a mode, because CheckDifferentModeEnabling already pushed the
            // environment selection when it made the offer.
            if (r.mode.size() > 1) r.mode[1].modeUnlocked = 1;
            r.lastSelectedMode = 2;
            return;
        case 1:
            if (r.mode.size() > 2) r.mode[2].modeUnlocked = 1;
            r.lastSelectedMode = 3;
            return;
        case 2:
            // The flag is set first because the refresh reads it to swap the gray button for the
            // normal one. The click then runs the button's own handlers, as if the player had
            // pressed it.
            openEnv(kLava);
            CheckIfEnvironmentUnlocked();
            Push(levelSelectionView.get());
            Click(lavaEnvButton);
            return;
        case 3:
            openEnv(kSnow);
            CheckIfEnvironmentUnlocked();
            Push(levelSelectionView.get());
            Click(snowEnvButton);
            return;
        default:
            openEnv(kCity);
            CheckIfEnvironmentUnlocked();
            Push(levelSelectionView.get());
            Click(cityEnvButton);
            return;
    }
}

// Unlocks at once, without the delay, and handles modes only: for numbers other than 0 and 1 it
// just closes the pop-up.
void NewModeManager::ReardedCallBackForMode() {
    if (prefManager) {
        PrefrencesManager& r = *prefManager;
        if (rewardedVideoNumber == 0) {
            if (r.mode.size() > 1) r.mode[1].modeUnlocked = 1;
            r.lastSelectedMode = 2;
        } else if (rewardedVideoNumber == 1) {
            if (r.mode.size() > 2) r.mode[2].modeUnlocked = 1;
            r.lastSelectedMode = 3;
        }
    }
    HidePopUp();
}

void NewModeManager::OffRewardedPanel() {
    HidePopUp();
    // Replays the choice of the last stored mode, including its click sound and view push.
    if (prefManager) CheckDifferentModeEnabling(prefManager->lastSelectedMode);
}

}  // namespace game
