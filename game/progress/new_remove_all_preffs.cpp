/*
 * Puts the shared progress record back to its starting values, in place, so the running game sees
 * them at once, and writes it to the prefs before and after the main reset.
 */
#include "game/progress/new_remove_all_preffs.h"

#include <stdexcept>

#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/progress/progress_store_manager.h"

namespace game {

NewRemoveAllPreffs::NewRemoveAllPreffs() : preffManager(&PrefrencesManager::Shared()) {}

void NewRemoveAllPreffs::RemoveAllPrefferncesData() {
    if (!preffManager) return;
    PrefrencesManager& r = *preffManager;
    r.useThisForCheckingFirstTimeInstall = 0;
    engine::Prefs::SetString(prefkeys::kPrefrenceApi, engine::ToJson(r));
    try {
        ProgressStoreManager::LockEverything(r, 0);
        ProgressStoreManager::OpenFirstLevels(r, 3);  // the city's first level stays closed
        // Starts at 1, so the first bike's number is untouched. `at` throws on a short list and
        // the catch then skips what is left of this block: with two bikes, index 1 is reset, index
        // 2 throws, and the colours and presets keep their values.
        for (std::size_t b = 1; b < 4; ++b)
            r.bikeSelection.at(b).bikeNumber = 0;
        r.bikeSelection.at(0).bodyColors = {1, 0, 0, 0};
        r.riderCustoms.totalPresetsValue = {1, 0, 0, 0, 0};
    } catch (const std::exception&) {
        // A short record: the rest of the reset below still applies.
    }
    r.currentCash.cash = 1000;
    r.qualitySetting.lastQuality = 1;
    engine::Prefs::DeleteKey(prefkeys::kQualityChosen);  // a default again, not a choice
    r.volumeSettings.gameVolume = 1.0f;
    r.volumeSettings.musicVolume = 100.0f;  // percent
    r.isRateUsClicked = 0;
    r.session_Count = 0;
    r.temp_session_Count = 0;
    r.howManyAdsWatched = 0;
    r.setValueForOnce = 0;
    r.isWhatNewPanelViewed2 = false;
    r.isMultiplayer_Data_Entered = false;
    engine::Prefs::SetString(prefkeys::kPrefrenceApi, engine::ToJson(r));
}

}  // namespace game
