#include "game/progress/progress_store_manager.h"

#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

using engine::Prefs;

ProgressStoreManager::ProgressStoreManager() : preffManager(&PrefrencesManager::Shared()) {}

void EnsureProgressLoaded() {
    if (progressLoaded()) return;
    ProgressStoreManager loader;  // not in a scene: only its loading runs
    loader.OnApplicationPause(false);
}

void ProgressStoreManager::Awake() {
    // Other behaviours of the first scene may read or save the record while the scene is
    // being created, before the creation-time resume reaches this one.
    if (preffManager == &PrefrencesManager::Shared()) EnsureProgressLoaded();
}

void ProgressStoreManager::Start() {
    if (preffManager) engine::CountUp(preffManager->session_Count);
}

void ProgressStoreManager::OnApplicationPause(bool paused) {
    if (!Prefs::HasKey(prefkeys::kPrefsData)) {
        DataToSet();
        return;
    }
    ResestDateForOlderVersion();
    if (paused) {
        if (preffManager) SaveProgress(*preffManager);
        return;
    }
    LoadStoredText();
}

void ProgressStoreManager::LoadStoredText() {
    if (!preffManager) return;
    if (progressLoaded() && progressUnsaved()) {
        // The last save did not reach the store (a full disk, a read-only folder): the record
        // in memory is newer than the stored text, so it is saved again, not read over.
        SaveProgress(*preffManager);
        return;
    }
    const std::optional<std::string> text = Prefs::GetText(prefkeys::kPrefsData);
    if (!text) {
        HoldSaves(true);
        MarkProgressLoaded();
        engine::Log(
            "Stored progress could not be read from the store; progress will not be "
            "saved this run");
        return;
    }
    // Every resume reads the stored text again; the quality is taken from it once a process,
    // so a return to the game never changes how it draws.
    const bool firstRead = !progressLoaded();
    MarkProgressLoaded();
    try {
        engine::FromJsonOverwrite(*text, *preffManager);
        ApplyRunSelection(*preffManager);
        if (firstRead) ApplyStoredQuality(*preffManager);
        return;
    } catch (const engine::JsonRecordError& e) {
        // The text is the player's progress: keep it aside before any save can replace it, and
        // go on with the record in memory.
        const std::string key = KeepCopy(prefkeys::kUnreadableBackup, *text);
        if (!key.empty()) {
            engine::Log("Stored progress could not be read (" + std::string(e.what()) +
                        "); kept it under " + key + " and went on with the defaults");
        } else {
            HoldSaves(true);
            engine::Log("Stored progress could not be read (" + std::string(e.what()) +
                        ") nor backed up; progress will not be saved this run");
        }
    }
}

void ProgressStoreManager::OnDisable() {
    if (preffManager) SaveProgress(*preffManager);
}

void ProgressStoreManager::OnDestroy() {
    if (preffManager) SaveProgress(*preffManager);
}

void ProgressStoreManager::LockEverything(PrefrencesManager& r, int modeUnlocked) {
    for (Mode& m : r.mode) {
        m.modeUnlocked = modeUnlocked;
        for (Enviroment& e : m.enviroment) {
            e.environmentUnlocked = 0;
            for (Level& l : e.levels) {
                l.levelUnlocked = 0;
                l.isLevelPlayed = false;
                for (int& s : l.totalStar.star)
                    s = 0;
            }
        }
    }
}

void ProgressStoreManager::OpenFirstLevels(PrefrencesManager& r, int environmentsWithOpenLevel) {
    // Checked access: a record shorter than the steps need ends them with out_of_range.
    for (std::size_t m = 0; m < 3; ++m) {
        Mode& mode = r.mode.at(m);
        mode.enviroment.at(0).environmentUnlocked = 1;
        mode.enviroment.at(1).environmentUnlocked = 0;
        mode.enviroment.at(2).environmentUnlocked = 0;
        for (std::size_t e = 0; e < static_cast<std::size_t>(environmentsWithOpenLevel); ++e)
            mode.enviroment.at(e).levels.at(0).levelUnlocked = 1;
    }
}

void ProgressStoreManager::DataToSet() {
    if (!preffManager) return;
    PrefrencesManager& r = *preffManager;
    // Nothing was stored: the defaults below are the player's progress from now on.
    if (preffManager == &PrefrencesManager::Shared()) MarkProgressLoaded();
    try {
        Prefs::SetInt(prefkeys::kPrefsDataCity, 1);
        LockEverything(r, 1);
        SaveProgress(r);
        engine::CountUp(r.useThisForCheckingFirstTimeInstall);
        OpenFirstLevels(r, 4);
        r.bikeSelection.at(0).bikeNumber = 1;
        for (std::size_t b = 1; b < 4; ++b) {
            r.bikeSelection.at(b).bikeNumber = 0;
            r.bikeSelection.at(b).lastTextureSelected = 0;
        }
        for (std::size_t b = 0; b < 4; ++b)
            r.bikeSelection.at(b).bodyColors = {1, 0, 0, 0};
        r.selectedBike.bikeNumber = 0;
        r.riderCustoms.totalPresetsValue = {1, 0, 0, 0, 0};
        r.riderCustoms.selectedPresetValue = 0;
        r.riderCustoms.selectedCharacterNumber = 0;
        r.riderCustoms.ValueOfCurrentCharacter = {1, 0, 0};
        r.currentCash.cash = 1000;
        r.qualitySetting.lastQuality = 0;
        r.volumeSettings.gameVolume = 1.0f;
        r.volumeSettings.musicVolume = 50.0f;  // percent
        r.isRateUsClicked = 0;
        r.session_Count = 0;
        r.temp_session_Count = 0;
        r.howManyAdsWatched = 0;
        r.setValueForOnce = 0;
        r.betAmount = 0;
        r.uniqueLevels = 0;
        r.dailyRewardNumber = 1;
        r.isMenu = false;
        r.isMultiplayer_Data_Entered = false;
        r.isWhatNewPanelViewed2 = false;
        r.isEverythingUnlocked = false;
        r.isGamePlayedOnce = false;
        r.isLavaLoaded = false;
        r.isSnowLoaded = false;
        r.isCityLoaded = false;
        r.playerNameForMultiPlayer.clear();
        SaveProgress(r);
    } catch (const std::exception&) {
        // A record shorter than the defaults expect: the steps done so far stay.
    }
}

void ProgressStoreManager::ResestDateForOlderVersion() {
    if (Prefs::HasKey(prefkeys::kPrefsDataCity)) return;
    // The conversion replaces the stored text with the initial content: keep the text first,
    // so progress that only looks old (a damaged or hand-edited store) can be brought back.
    if (const std::optional<std::string> old = Prefs::GetText(prefkeys::kPrefsData)) {
        const std::string key = KeepCopy(prefkeys::kBeforeConversionBackup, *old);
        if (key.empty()) {
            HoldSaves(true);
            engine::Log(
                "Stored progress of an older version could not be backed up; it is "
                "left as it is and progress will not be saved this run");
            return;
        }
        engine::Log(
            "Converting progress stored by an older version; the old text is kept "
            "under " +
            key);
    }
    Prefs::SetInt(prefkeys::kPrefsDataCity, 1);
    if (!preffManager) return;
    if (preffManager == &PrefrencesManager::Shared()) MarkProgressLoaded();
    try {
        LockEverything(*preffManager, 1);
        OpenFirstLevels(*preffManager, 4);
    } catch (const std::exception&) {
    }
    SaveProgress(*preffManager);
}

}  // namespace game
