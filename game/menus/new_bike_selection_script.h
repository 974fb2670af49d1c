#pragma once
// The garage's record side: which bike and outfit preset it shows, and the unlocks that other
// screens (the daily reward, rewarded videos) hand to it. The showroom's buttons, bars and paints
// build on this.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

struct PrefrencesManager;

class NewBikeSelectionScript : public engine::Behaviour {
  public:
    static engine::Ref<NewBikeSelectionScript> bikeSelectionInstance;
    static int currentBikeNumber;  // the committed bike shown when the garage is re-entered

    PrefrencesManager* playerPrefsManager = nullptr;
    int totalBikesInGame = 4;
    int totalPresetsValueInGame = 5;
    int tempBikeNumber = 0;  // the bike being shown
    int presetNumber = 0;    // the outfit preset being shown
    int tempValueOfPresetNumber = 0;
    bool isWatchVideoGetFreeBike = false;
    bool isWatchVideoGetFreeCharacterCustom = false;

    void Awake() override;
    void Start() override;

    // A watched video (or day 3 of the daily reward) owns the shown bike, then saves.
    void SetBikeForUnlockingWithVideo();
    // Browsing onto an owned preset selects it.
    void CheckIfPresetIsUnlocked();
};

}  // namespace game
