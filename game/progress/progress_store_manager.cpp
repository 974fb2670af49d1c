#include "game/progress/progress_store_manager.h"

#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

using engine::Prefs;

ProgressStoreManager::ProgressStoreManager() : preffManager(&PrefrencesManager::Shared()) {}

void ProgressStoreManager::Start() {
    if (preffManager) preffManager->session_Count += 1;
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
    const std::string text = Prefs::GetString(prefkeys::kPrefsData);
    try {
        engine::FromJsonOverwrite(text, *preffManager);
        return;
    } catch (const engine::JsonRecordError& e) {
        // The text is the player's progress: keep it aside before any save can replace it, and
        // go on with the record in memory.
        std::string key = prefkeys::kUnreadableBackup;
        for (int n = 2; Prefs::HasKey(key) && Prefs::GetString(key) != text; ++n)
            key = std::string(prefkeys::kUnreadableBackup) + "_" + std::to_string(n);
        if (Prefs::SetString(key, text)) {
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
    try {
        Prefs::SetInt(prefkeys::kPrefsDataCity, 1);
        LockEverything(r, 1);
        SaveProgress(r);
        r.useThisForCheckingFirstTimeInstall += 1;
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
    Prefs::SetInt(prefkeys::kPrefsDataCity, 1);
    if (!preffManager) return;
    try {
        LockEverything(*preffManager, 1);
        OpenFirstLevels(*preffManager, 4);
    } catch (const std::exception&) {
    }
    SaveProgress(*preffManager);
}

}  // namespace game
