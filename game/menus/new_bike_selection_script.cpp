#include "game/menus/new_bike_selection_script.h"

#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

engine::Ref<NewBikeSelectionScript> NewBikeSelectionScript::bikeSelectionInstance;
int NewBikeSelectionScript::currentBikeNumber = 0;

void NewBikeSelectionScript::Awake() {
    bikeSelectionInstance = this;
    if (!playerPrefsManager) playerPrefsManager = &PrefrencesManager::Shared();
    isWatchVideoGetFreeCharacterCustom = false;
    isWatchVideoGetFreeBike = false;
}

void NewBikeSelectionScript::Start() {
    PrefrencesManager& p = *playerPrefsManager;
    tempBikeNumber = p.selectedBike.bikeNumber;
    presetNumber = p.riderCustoms.selectedPresetValue;
    tempValueOfPresetNumber = presetNumber;
}

void NewBikeSelectionScript::SetBikeForUnlockingWithVideo() {
    PrefrencesManager& p = *playerPrefsManager;
    if (tempBikeNumber < 0 || tempBikeNumber >= static_cast<int>(p.bikeSelection.size())) return;
    p.bikeSelection[static_cast<std::size_t>(tempBikeNumber)].bikeNumber = 1;
    currentBikeNumber = tempBikeNumber;  // an owned bike that passed the ownership test
    SaveProgress();
}

void NewBikeSelectionScript::CheckIfPresetIsUnlocked() {
    PrefrencesManager& p = *playerPrefsManager;
    const auto& owned = p.riderCustoms.totalPresetsValue;
    if (presetNumber < 0 || presetNumber >= static_cast<int>(owned.size())) return;
    if (owned[static_cast<std::size_t>(presetNumber)] == 1) {
        p.riderCustoms.selectedPresetValue = presetNumber;
        tempValueOfPresetNumber = presetNumber;
    }
}

}  // namespace game
