/*
 * Draws the level buttons from the progress record and turns a touch on one into a scene load or,
 * in mode 2, into a multiplayer panel or notice. CheckingForLockingUnlocking brings the stored
 * mode and environment into range and then runs Refresh, which chooses the look of each button.
 * SelectionLevelNumber writes the chosen level into the record, and LoadOtherEnvironment reads it
 * back after the delay, so the record must not change in between. Scene numbers are kDesertScene
 * plus the environment: environment 2 is scene 4 + 2 = 6.
 */
#include "game/menus/level_selection_manager.h"
#include "game/menus/ui_views.h"

#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "game/content/download_dependencies_manager_menu.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

engine::Ref<LevelSelectionManager> LevelSelectionManager::ins;

namespace {
// Level indices start at 0, so the desert's last level is 19.
constexpr int kDesertLevels = 20, kEnvironmentLevels = 10, kCityLevels = 2;

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
// Checked: a button list shorter than the level list ends the refresh.
engine::GameObject& At(const std::vector<engine::Ref<engine::GameObject>>& list, int i) {
    // A bad index makes at() throw out_of_range, and an empty reference throws the same type
    // below, so the one catch in CheckingForLockingUnlocking covers both.
    engine::GameObject* o = list.at(static_cast<std::size_t>(i)).get();
    if (!o) throw std::out_of_range("level button missing");
    return *o;
}
}  // namespace

LevelSelectionManager::LevelSelectionManager() : prefManager(&PrefrencesManager::Shared()) {}

void LevelSelectionManager::Awake() {
    ins = this;
    ShowBikePicture();
}

void LevelSelectionManager::Start() {
    IsRightLevelButtonClicked(false);
}

void LevelSelectionManager::ShowBikePicture() {
    engine::UiImage* img = bikeImageOnMultiPlayerPanel.get();
    if (!img || !prefManager) return;
    // A bike number without a picture leaves the present one in place.
    const int bike = prefManager->selectedBike.bikeNumber;
    if (bike >= 0 && bike < static_cast<int>(bikeImages.size()))
        img->sprite = bikeImages[static_cast<std::size_t>(bike)];
}

void LevelSelectionManager::PlayClick() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

// Sets the objects of both pages on every call, so one page is always hidden as the other shows.
// Start passes false for the first page.
void LevelSelectionManager::IsRightLevelButtonClicked(bool isRight) {
    SetActive(leftButton, isRight);
    SetActive(lockedLevelRemaining, isRight);
    SetActive(unLockedLevelRemaining, isRight);
    SetActive(playedLevelRemaining, isRight);
    SetActive(rightButton, !isRight);
    SetActive(lockedLevelFirst, !isRight);
    SetActive(unLockedLevelFirst, !isRight);
    SetActive(playedLevelFirst, !isRight);
}

void LevelSelectionManager::CheckingForLockingUnlocking() {
    tempUnlockedLevelNumber = 0;
    totalLevelsUnlocked = 0;
    if (!prefManager) return;
    PrefrencesManager& r = *prefManager;
    // Both values become vector indices in Refresh. The mode counts from 1 and is held to 1..3,
    // the environment counts from 0 and is held to 0..3; the corrected values stay in the record.
    if (r.lastSelectedMode <= 1) r.lastSelectedMode = 1;
    if (r.lastSelectedMode >= 4) r.lastSelectedMode = 3;
    if (r.lastSelecteEnvironment <= 0) r.lastSelecteEnvironment = 0;
    if (r.lastSelecteEnvironment >= 3) r.lastSelecteEnvironment = 3;
    // When the refresh stops early, buttons already handled keep their new look and the later ones
    // keep their old one.
    try {
        Refresh();
    } catch (const std::out_of_range&) {
        // A list or button array shorter than the level list: the refresh ends here.
    }
}

// Needs a non-null record with mode and environment already in range, which its one caller sees
// to.
void LevelSelectionManager::Refresh() {
    PrefrencesManager& r = *prefManager;
    // Mode 1 is stored at index 0.
    const Enviroment& env = r.mode.at(static_cast<std::size_t>(r.lastSelectedMode - 1))
                                .enviroment.at(static_cast<std::size_t>(r.lastSelecteEnvironment));
    const int count = static_cast<int>(env.levels.size());
    for (int i = 0; i < count; ++i) {
        // All three looks are fetched before any is changed, so a missing one ends the refresh
        // without leaving this level half set.
        engine::GameObject& open = At(unlockedButtons, i);
        engine::GameObject& locked = At(lockedButtons, i);
        engine::GameObject& next = At(aboutToPlayButtons, i);
        open.SetActive(false);
        locked.SetActive(false);
        next.SetActive(false);
        const Level& level = env.levels[static_cast<std::size_t>(i)];
        // Only the value 1 counts as open; any other number shows the lock.
        if (level.levelUnlocked != 1) {
            locked.SetActive(true);
            continue;
        }
        // This count is used as an index after the loop, which relies on levels being opened in
        // order without gaps.
        ++tempUnlockedLevelNumber;
        ++totalLevelsUnlocked;
        open.SetActive(true);
        engine::Transform* stars =
            open.transform()->childCount() > 0 ? open.transform()->children().front() : nullptr;
        const std::vector<int>& earned = level.totalStar.star;
        // The same buttons serve every environment, so a star not earned here is put out.
        for (std::size_t s = 0; s < earned.size(); ++s) {
            // Fewer icons than stars is accepted for a star not earned, but an earned star that
            // cannot be shown ends the refresh.
            if (!stars || static_cast<int>(s) >= stars->childCount()) {
                if (earned[s] == 1) throw std::out_of_range("star icon missing");
                continue;
            }
            stars->children()[s]->gameObject()->SetActive(earned[s] == 1);
        }
    }
    // The last open level is the one to play next: with 5 open, the button at index 4 changes from
    // the open look to the next-to-play look.
    int n = tempUnlockedLevelNumber;
    // With nothing open, the first level is still offered as next. tempUnlockedLevelNumber becomes
    // 1 here, while totalLevelsUnlocked stays 0.
    if (n < 1) {
        n = 1;
        tempUnlockedLevelNumber = 1;
    }
    At(unlockedButtons, n - 1).SetActive(false);
    // With no level open the first one is locked too: only one look may show.
    At(lockedButtons, n - 1).SetActive(false);
    At(aboutToPlayButtons, n - 1).SetActive(true);
    const int env_ = r.lastSelecteEnvironment;
    // Once the final level has been played there is nothing next, so its button goes back to the
    // open look with its stars. In the desert that is n = 20 with levels[19] played. Environment 3
    // gets -1 and skips this case.
    const int last = env_ == 0 ? kDesertLevels : (env_ == 1 || env_ == 2 ? kEnvironmentLevels : -1);
    if (last > 0 && n == last && env.levels.at(static_cast<std::size_t>(last - 1)).isLevelPlayed) {
        At(unlockedButtons, last - 1).SetActive(true);
        At(aboutToPlayButtons, last - 1).SetActive(false);
    }
}

void LevelSelectionManager::SelectionLevelNumber(int levelNumber) {
    PlayClick();
    if (!prefManager) return;
    PrefrencesManager& r = *prefManager;
    // Stored before the branches because LoadOtherEnvironment takes the level from the record, not
    // from an argument.
    r.lastSelecteLevel = levelNumber;
    GenericButtonsManager* buttons = GenericButtonsManager::genericButtonManagerInstance.get();
    if (r.lastSelectedMode == 2) {
        if (r.lastSelecteEnvironment == 3 && levelNumber == 2)
            SetActive(moreLevelComingSoon, true);
        else
            SearchPanelEnabling();
    } else if (r.lastSelecteEnvironment != 0) {
        // The other environments load through the content loader, which downloads them first
        // when they are missing.
        if (DownloadDependenciesManagerMenu* d = DownloadDependenciesManagerMenu::ins.get()) {
            d->LoadLevel();
        } else {
            // Without a content loader the scene is loaded directly, after the loading view has
            // been up for kLoadingDelay.
            if (buttons) buttons->NextViewToEnablePush(loadingView.get());
            Invoke(&LevelSelectionManager::LoadOtherEnvironment, kLoadingDelay);
        }
    } else if (levelNumber >= 0 && levelNumber < kDesertLevels) {
        if (buttons) buttons->NextViewToEnablePush(loadingView.get());
        Invoke(&LevelSelectionManager::LoadSceneAfterLoading, kLoadingDelay);
    }
    // Saving last also takes in isMultiplayer_Data_Entered, which the search branch may just have
    // set, and it still comes before the delayed loads run.
    SaveProgress(r);
}

void LevelSelectionManager::LoadSceneAfterLoading() {
    gameObject()->world().scenes().LoadSceneAsync(kDesertScene);
}

// Checks the stored selection when the delay ends: environment 3 accepts levels 0 and 1,
// environments 1 and 2 accept 0 to 9. Anything else loads nothing.
void LevelSelectionManager::LoadOtherEnvironment() {
    if (!prefManager) return;
    const int env = prefManager->lastSelecteEnvironment;
    const int level = prefManager->lastSelecteLevel;
    const int levels = env == 3 ? kCityLevels : kEnvironmentLevels;
    if (env >= 1 && env <= 3 && level >= 0 && level < levels)
        gameObject()->world().scenes().LoadSceneAsync(kDesertScene + env);
}

// Loads from the stored selection at once, without the loading view or the delay used by
// SelectionLevelNumber.
void LevelSelectionManager::LoadLevel() {
    PlayClick();
    if (!prefManager) return;
    const int env = prefManager->lastSelecteEnvironment;
    const int level = prefManager->lastSelecteLevel;
    engine::SceneManager& scenes = gameObject()->world().scenes();
    if (env == 0 && level >= 0 && level < kDesertLevels) scenes.LoadScene(kDesertScene);
    if ((env == 1 || env == 2) && level >= 0 && level < kEnvironmentLevels)
        scenes.LoadScene(kDesertScene + env);
}

void LevelSelectionManager::SelectLevelsLoading() {
    if (!prefManager) return;
    // Whatever bike was chosen before, the record holds number 0 when the scene is requested.
    prefManager->selectedBike.bikeNumber = 0;
    if (GenericButtonsManager* b = GenericButtonsManager::genericButtonManagerInstance.get())
        b->NextViewToEnablePush(loadingView.get());
    gameObject()->world().scenes().LoadScene(kDesertScene + prefManager->lastSelecteEnvironment);
}

// The first time the player data panel comes up; once the flag is set, later calls go straight to
// the search.
void LevelSelectionManager::SearchPanelEnabling() {
    if (prefManager && prefManager->isMultiplayer_Data_Entered)
        EnableSearcingPanel();
    else
        EnableSearchingPanelAfterPlayerData();
}

void LevelSelectionManager::EnableSearchingPanelAfterPlayerData() {
    ShowBikePicture();
    SetActive(multiplayerOnceTimerPanel, true);
    SetActive(multiplayerSearchingPanel, false);
    // Set when the panel opens, not when it is completed, so the next SearchPanelEnabling already
    // skips it.
    if (prefManager) prefManager->isMultiplayer_Data_Entered = true;
}

void LevelSelectionManager::EnableSearcingPanel() {
    PlayClick();
    ShowBikePicture();
    SetActive(multiplayerOnceTimerPanel, false);
    SetActive(multiplayerSearchingPanel, true);
    if (prefManager) prefManager->isMultiplayer_Data_Entered = true;
}

// Hides the two earlier panels and marks the player data as entered, so reaching the bet panel by
// any route also skips the data panel later.
void LevelSelectionManager::EnableBetSystemPanel() {
    PlayClick();
    ShowBikePicture();
    SetActive(multiplayerOnceTimerPanel, false);
    SetActive(multiplayerSearchingPanel, false);
    SetActive(onlineBetSystemPanel, true);
    if (prefManager) prefManager->isMultiplayer_Data_Entered = true;
}

}  // namespace game
