// The garage's rider tabs: the biker tab (rider characters) and the outfit tab (presets), in the
// behaviour whose bike side is in new_bike_selection_script.cpp.
#include "engine/core/game_object.h"
#include "game/menus/bike_setting_for_garage.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/progress/prefrences_manager.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
}  // namespace

void NewBikeSelectionScript::RiderStart() {
    PrefrencesManager& p = record();
    presetNumber = p.riderCustoms.selectedPresetValue;
    tempValueOfPresetNumber = presetNumber;
    characterNumber = p.riderCustoms.selectedCharacterNumber;
    tempValueOfCurrentNumber = characterNumber;
    CheckIfPresetIsUnlocked();
    ShowRiderOnBikes();
}

void NewBikeSelectionScript::RestoreCommittedRider() {
    PrefrencesManager& p = record();
    p.riderCustoms.selectedPresetValue = tempValueOfPresetNumber;
    p.riderCustoms.selectedCharacterNumber = tempValueOfCurrentNumber;
    presetNumber = tempValueOfPresetNumber;
    characterNumber = tempValueOfCurrentNumber;
    ShowRiderOnBikes();
}

void NewBikeSelectionScript::CommitRiderOnSelect() {
    record().riderCustoms.selectedPresetValue = tempValueOfPresetNumber;
    presetNumber = tempValueOfPresetNumber;
    CheckIfPresetIsUnlocked();
}

void NewBikeSelectionScript::ShowRiderOnBikes() {
    for (const ObjectRef& b : bike)
        if (engine::GameObject* o = b.get())
            if (auto* garage = o->GetComponent<BikeSettingForGarage>())
                garage->ShowRider(characterNumber);
}

void NewBikeSelectionScript::CheckIfPresetIsUnlocked() {
    PrefrencesManager& p = record();
    const auto& owned = p.riderCustoms.totalPresetsValue;
    if (presetNumber < 0 || presetNumber >= static_cast<int>(owned.size())) return;
    if (owned[static_cast<std::size_t>(presetNumber)] == 1) {
        p.riderCustoms.selectedPresetValue = presetNumber;
        tempValueOfPresetNumber = presetNumber;
    }
}

void NewBikeSelectionScript::BikerFunction() {
    SetActive(normalAndSelectedButtonCharacter[0], false);
    SetActive(normalAndSelectedButtonCharacter[1], true);
    SetActive(normalAndSelectedButtonBike[0], true);
    SetActive(normalAndSelectedButtonBike[1], false);
    SetActive(bikerSelectionThingHolder, true);
    SetActive(bikeSelectionThingsHolder, false);
    SetActive(characterSelectionThingsHolder, false);
    SetActive(buyCustomizationButton, false);
    CheckIfBikeIsUnlocked();
    ResetCustomTextureOnLocked();
    SetActive(CustomizationObjects, false);
    if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get())
        extras->EnableBikeGarageOnPlay();
    else
        PlayClick();
}

void NewBikeSelectionScript::CharacterNormalAndSelectedFunction() {
    SetActive(normalAndSelectedButtonCharacter[0], true);
    SetActive(normalAndSelectedButtonCharacter[1], false);
    SetActive(normalAndSelectedButtonBike[0], true);
    SetActive(normalAndSelectedButtonBike[1], false);
    SetActive(bikeSelectionThingsHolder, false);
    SetActive(bikerSelectionThingHolder, false);
    SetActive(characterSelectionThingsHolder, true);
    SetActive(buyCustomizationButton, false);
    CheckIfBikeIsUnlocked();
    ResetCustomTextureOnLocked();
    SetActive(characterCustomsSelectedButton[0], false);
    SetActive(characterCustomsSelectedButton[1], true);
    SetActive(CustomizationObjects, false);
    if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get())
        extras->EnableBikeGarageOnPlay();
    else
        PlayClick();
}

}  // namespace game
