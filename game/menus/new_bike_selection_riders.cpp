// The garage's rider tabs: the biker tab (three rider characters) and the outfit tab (five
// presets of helmet and torso pictures, for character 0 only), in the behaviour whose bike side
// is in new_bike_selection_script.cpp. Browsing onto an owned character or preset selects it at
// once; the garage's back restores the committed choice.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "game/bike/rider_templates.h"
#include "game/menus/bike_setting_for_garage.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/menu_videos.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {

// An empty ref is skipped, so the tabs work in a scene that leaves some buttons unwired.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.get()) x->SetText(text);
}

// Only the value 1 counts as owned. An index outside the list is simply not owned, so a short list
// in the record locks the rest instead of being read past its end.
bool Owned(const std::vector<int>& flags, int i) {
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] == 1;
}

// The advertising manager's branches for a watched free-character or free-outfit video.
bool GrantFreeCharacter() {
    NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
    // False tells the caller that this branch did not use the reward: there is no garage, or the
    // player did not ask for a character.
    if (!g || !g->isWatchVideoGetFreeCharacter) return false;
    // Cleared before the grant, so one watched video gives one character.
    g->isWatchVideoGetFreeCharacter = false;
    g->SetCharacterForUnlockingWithVideo();
    if (engine::AudioSource* s = g->senseOfAchievementSound.get()) s->Play();
    return true;
}

bool GrantFreeOutfit() {
    NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
    // Works as GrantFreeCharacter does, with the outfit's own flag.
    if (!g || !g->isWatchVideoGetFreeCharacterCustom) return false;
    g->isWatchVideoGetFreeCharacterCustom = false;
    g->SetCharacterCustForUnlockingWithVideo();
    if (engine::AudioSource* s = g->senseOfAchievementSound.get()) s->Play();
    return true;
}

}  // namespace

// ---- start, restore and commit ----

void NewBikeSelectionScript::RiderStart() {
    _ads_manager::SetRewardBranch(RewardBranch::isWatchVideoGetFreeCharacter, &GrantFreeCharacter);
    _ads_manager::SetRewardBranch(RewardBranch::isWatchVideoGetFreeCharacterCustom,
                                  &GrantFreeOutfit);
    // The other two video flags are cleared in Awake; this one is cleared here with the rest of
    // the rider state.
    isWatchVideoGetFreeCharacter = false;
    PrefrencesManager& p = record();
    // A reset can leave the record on an outfit (or character) that is no longer owned: the
    // garage opens on owned ones, and the checks below write them back.
    presetNumber = ChosenOutfit(p);
    characterNumber = ChosenRider(p);
    // Has to come before SetValuesOfPresetOnStart, which reads the outfit back from the record.
    // This check writes the owned outfit there; without it the old, possibly unowned number would
    // return.
    CheckIfPresetIsUnlocked();
    SetValuesOfPresetOnStart();
    CheckIfRiderIsUnlocked();
    CheckIfPresetIsUnlocked();
    // Last, because it puts the settled characterNumber on the bikes and saves the record.
    SetCharacterLockingUnlocking();
}

// Takes the outfit from the record, not from presetNumber, and makes it both the shown and the
// committed one. It also redraws the bars of the shown bike and its paint swatch, and
// CheckForValue saves.
void NewBikeSelectionScript::SetValuesOfPresetOnStart() {
    PrefrencesManager& p = record();
    presetNumber = p.riderCustoms.selectedPresetValue;
    tempValueOfPresetNumber = presetNumber;
    SetPresetValuesOnChaacter();
    CheckForValue();
    HighlightShownBikesPaint();
}

// The two temp values hold the last owned choice, because the unlock checks move them only on an
// owned item. With outfit 1 owned and an unowned outfit 3 on show, tempValueOfPresetNumber is
// still 1, so the rider goes back to 1.
void NewBikeSelectionScript::RestoreCommittedRider() {
    PrefrencesManager& p = record();
    p.riderCustoms.selectedPresetValue = tempValueOfPresetNumber;
    p.riderCustoms.selectedCharacterNumber = tempValueOfCurrentNumber;
    // The shown numbers must be back before the calls below, which read them and not the record.
    presetNumber = tempValueOfPresetNumber;
    characterNumber = tempValueOfCurrentNumber;
    SetPresetValuesOnChaacter();
    CheckIfPresetIsUnlocked();
    CheckIfRiderIsUnlocked();
    SetCharacterLockingUnlocking();
}

// Called when a bike is selected. An outfit that was merely browsed is dropped: the committed one
// returns to the record, to the rider's materials and to the outfit tab's buttons.
void NewBikeSelectionScript::CommitRiderOnSelect() {
    record().riderCustoms.selectedPresetValue = tempValueOfPresetNumber;
    presetNumber = tempValueOfPresetNumber;
    SetPresetValuesOnChaacter();
    CheckIfPresetIsUnlocked();
}

void NewBikeSelectionScript::HighlightShownBikesPaint() {
    const auto& bikes = record().bikeSelection;
    // The record may list fewer bikes than the garage shows; without an entry the swatches keep
    // their present state.
    if (tempBikeNumber >= 0 && tempBikeNumber < static_cast<int>(bikes.size()))
        ResetTexturesAnimations(
            bikes[static_cast<std::size_t>(tempBikeNumber)].lastTextureSelected);
}

// ---- characters ----

void NewBikeSelectionScript::ShowRiderOnBikes() {
    // Updates each bike's rider, not just that of the bike on show, so browsing to another bike
    // later finds the right character on it.
    for (const ObjectRef& b : bike)
        if (engine::GameObject* o = b.get())
            if (auto* garage = o->GetComponent<BikeSettingForGarage>())
                garage->ShowRider(characterNumber);
}

// Shows the character being browsed even when it is not owned. The save is still sound for the
// choice, since selectedCharacterNumber is changed elsewhere and only for an owned character.
void NewBikeSelectionScript::SetCharacterLockingUnlocking() {
    ShowRiderOnBikes();
    SaveProgress(record());
    EnableDisableCharacterButton();
}

void NewBikeSelectionScript::EnableDisableCharacterButton() {
    // Outfits exist for character 0 alone, so its outfit tab appears in the normal look and
    // characters 1 and 2 get neither look. Code that wants the selected look must set it after
    // this call.
    if (characterNumber == 0) {
        SetActive(characterCustomsSelectedButton[0], true);
        SetActive(characterCustomsSelectedButton[1], false);
    } else if (characterNumber == 1 || characterNumber == 2) {
        SetActive(characterCustomsSelectedButton[0], false);
        SetActive(characterCustomsSelectedButton[1], false);
    }
}

void NewBikeSelectionScript::CheckIfRiderIsUnlocked() {
    const int c = characterNumber;
    engine::Log(std::to_string(c));
    // Button 0 steps forward and button 1 steps back, so the last character hides the first button
    // and character 0 hides the second.
    if (c == 2) {
        SetActive(nextPrevChaacterButton[0], false);
        SetActive(nextPrevChaacterButton[1], true);
    } else if (c == 1) {
        SetActive(nextPrevChaacterButton[0], true);
        SetActive(nextPrevChaacterButton[1], true);
    } else if (c == 0) {
        SetActive(nextPrevChaacterButton[0], true);
        SetActive(nextPrevChaacterButton[1], false);
    }
    SetText(characterNameText, RiderName(c));
    PrefrencesManager& p = record();
    if (Owned(p.riderCustoms.ValueOfCurrentCharacter, c)) {
        SetActive(selectCharacterButton, true);
        SetActive(buyCharacterButton, false);
        SetActive(getFreeCharacterWithVideo, false);
        // A selection is kept as soon as it is made.
        const bool changed = p.riderCustoms.selectedCharacterNumber != c;
        // The comparison above has to come before this write, or it would find no change and skip
        // the save.
        p.riderCustoms.selectedCharacterNumber = c;
        // This is the value the garage's back returns to; browsing on to a locked character leaves
        // it here.
        tempValueOfCurrentNumber = c;
        if (changed) SaveProgress(p);
    } else {
        // A locked character changes buttons and price but not the record or
        // tempValueOfCurrentNumber, so the last owned one stays committed.
        SetActive(selectCharacterButton, false);
        SetActive(buyCharacterButton, true);
        SetActive(getFreeCharacterWithVideo, true);
        SetActive(getFreeButton, true);
        if (c >= 0 && c < static_cast<int>(characterPrice.size()))
            SetText(characterPriceText,
                    "BUY " + std::to_string(characterPrice[static_cast<std::size_t>(c)]));
    }
    SetActive(characterLockedBadge, !Owned(p.riderCustoms.ValueOfCurrentCharacter, c));
    EnableDisableCharacterButton();
}

void NewBikeSelectionScript::NextPreviousBikerSelection(bool isNext) {
    PlayClick();
    // A reference, so stepping c moves characterNumber itself, which the methods called below
    // read.
    int& c = characterNumber;
    auto showBoth = [this] {
        SetActive(nextPrevChaacterButton[0], true);
        SetActive(nextPrevChaacterButton[1], true);
    };
    if (isNext) {
        if (c <= 1) {
            c += 1;
            showBoth();
            // From 0 the step lands on 1, a middle character with both arrows, and is finished
            // here. From 1 it lands on 2 and falls through to hide the forward arrow; a press
            // already on 2 goes there directly.
            if (c < 2) {
                SetCharacterLockingUnlocking();
                CheckIfRiderIsUnlocked();
                return;
            }
        }
        SetActive(nextPrevChaacterButton[0], false);
        SetActive(nextPrevChaacterButton[1], true);
    } else {
        if (c > 0) {
            c -= 1;
            showBoth();
            // The mirror case: 2 to 1 ends here, while 1 to 0 falls through to hide the back
            // arrow.
            if (c > 0) {
                SetCharacterLockingUnlocking();
                CheckIfRiderIsUnlocked();
                return;
            }
        }
        SetActive(nextPrevChaacterButton[1], false);
        SetActive(nextPrevChaacterButton[0], true);
    }
    SetCharacterLockingUnlocking();
    CheckIfRiderIsUnlocked();
}

void NewBikeSelectionScript::PurchaseCharacter() {
    PlayClick();
    PrefrencesManager& p = record();
    const int c = characterNumber;
    // Tested before any cash is taken, so a character without a price cannot be bought.
    if (c < 0 || c >= static_cast<int>(characterPrice.size())) return;
    // On a refusal TakeCash has shown the notice and left the cash alone, so the save below writes
    // an unchanged balance.
    if (TakeCash(characterPrice[static_cast<std::size_t>(c)])) {
        ShowCash();
        // A purchase shares the video's grant, so both ways mark, select and save the character
        // alike.
        SetCharacterForUnlockingWithVideo();
        if (engine::AudioSource* s = senseOfAchievementSound.get()) s->Play();
        tempValueOfCurrentNumber = c;
    }
    SaveProgress(p);
}

void NewBikeSelectionScript::SetCharacterForUnlockingWithVideo() {
    PrefrencesManager& p = record();
    auto& owned = p.riderCustoms.ValueOfCurrentCharacter;
    if (characterNumber < 0 || characterNumber >= static_cast<int>(owned.size())) return;
    owned[static_cast<std::size_t>(characterNumber)] = 1;
    tempValueOfCurrentNumber = characterNumber;
    // With the flag set this takes the owned branch, which selects the character and swaps the buy
    // buttons for the select button.
    CheckIfRiderIsUnlocked();
    // Needed as well as the save inside the check, which runs only if the selected number changed;
    // the new ownership must be stored either way.
    SaveProgress(p);
}

void NewBikeSelectionScript::RewardedVideoGetFreeCharacter() {
    PlayClick();
    // One flag is set and the other two are cleared, so the reward goes to the item asked for
    // last. They are set before the video is requested, so the grant finds them ready.
    isWatchVideoGetFreeCharacter = true;
    isWatchVideoGetFreeBike = false;
    isWatchVideoGetFreeCharacterCustom = false;
    menu_videos::ShowRewardedVideo();
}

void NewBikeSelectionScript::SetCurrentCharacterNumber() {
    PlayClick();
    PrefrencesManager& p = record();
    // Commits the last owned character, not the one on show; the two differ while a locked one is
    // being browsed.
    const int c = tempValueOfCurrentNumber;
    p.riderCustoms.selectedCharacterNumber = c;
    p.riderCustoms.selectedPresetValue = tempValueOfPresetNumber;
    presetNumber = tempValueOfPresetNumber;
    // Repaints after presetNumber goes back to the committed outfit, so a locked outfit being
    // tried does not stay on the rider.
    SetPresetValuesOnChaacter();
    CheckIfRiderIsUnlocked();
    PushModeSelection();
}

// ---- outfits ----

void NewBikeSelectionScript::SetPresetValuesOnChaacter() {
    const std::array<Outfit, 5> presets = {characterTexturesPreset1, characterTexturesPreset2,
                                           characterTexturesPreset3, characterTexturesPreset4,
                                           characterTexturesPreset5};
    // Preset numbers start at 0, so 2 means characterTexturesPreset3. Outside 0 to 4 the materials
    // keep their present pictures.
    if (presetNumber < 0 || presetNumber >= static_cast<int>(presets.size())) return;
    const Outfit& o = presets[static_cast<std::size_t>(presetNumber)];
    // Slot 0 of an outfit is the helmet picture and slot 1 the torso picture.
    for (const auto& m : helmetMat)
        if (m) m->mainTexture = o[0];
    for (const auto& m : torsoMat)
        if (m) m->mainTexture = o[1];
}

// Brings the outfit tab into line with presetNumber and selects the outfit if it is owned. It does
// not repaint the rider; callers that change the number call SetPresetValuesOnChaacter first.
void NewBikeSelectionScript::CheckIfPresetIsUnlocked() {
    const int p = presetNumber;
    // Only the two ends are handled here; for presets 1 to 3 the arrows stay as the caller left
    // them.
    if (p == 4) {
        SetActive(nextPrevChaacterPresetsButton[0], false);
        SetActive(nextPrevChaacterPresetsButton[1], true);
    } else if (p == 0) {
        SetActive(nextPrevChaacterPresetsButton[0], true);
        SetActive(nextPrevChaacterPresetsButton[1], false);
    }
    SetText(presetNameText, OutfitName(p));
    PrefrencesManager& r = record();
    const bool owned = Owned(r.riderCustoms.totalPresetsValue, p);
    if (owned) {
        SetActive(selectCharacterPresetButton, true);
        SetActive(buyCharacterPresetButton, false);
        SetActive(getFreePresetWithVideo, false);
        SetActive(getFreeButtonCharacterCustom, false);
        // Compared before the write, so a save happens only when the selection really moves.
        const bool changed = r.riderCustoms.selectedPresetValue != p;
        r.riderCustoms.selectedPresetValue = p;
        tempValueOfPresetNumber = p;
        if (changed) SaveProgress(r);
    } else {
        // The record and tempValueOfPresetNumber are left alone, so a locked outfit is worn on
        // screen but not committed.
        SetActive(selectCharacterPresetButton, false);
        SetActive(buyCharacterPresetButton, true);
        SetActive(getFreeButtonCharacterCustom, true);
        SetActive(getFreePresetWithVideo, true);
        if (p >= 0 && p < static_cast<int>(characterPresetPrice.size()))
            SetText(characterCustomizationPriceText,
                    "BUY " + std::to_string(characterPresetPrice[static_cast<std::size_t>(p)]));
    }
    SetActive(presetLockedBadge, !owned);
    EnableDisableCharacterButton();
}

void NewBikeSelectionScript::NextPreviousPresetSelectionFunction(bool isNext) {
    PlayClick();
    int& p = presetNumber;
    auto showBoth = [this] {
        SetActive(nextPrevChaacterPresetsButton[0], true);
        SetActive(nextPrevChaacterPresetsButton[1], true);
    };
    if (isNext) {
        // The next button is hidden from the last preset on; a stray press stays there.
        if (p < totalPresetsValueInGame - 1) {
            p += 1;
            showBoth();
            SetPresetValuesOnChaacter();
        }
        // Tested after the step and not as its else: with totalPresetsValueInGame at 5, both the
        // step from 3 to 4 and a stray press on 4 hide the forward arrow.
        if (p >= totalPresetsValueInGame - 1) {
            SetActive(nextPrevChaacterPresetsButton[0], false);
            SetActive(nextPrevChaacterPresetsButton[1], true);
        }
    } else if (p <= 0) {
        SetActive(nextPrevChaacterPresetsButton[1], false);
        SetActive(nextPrevChaacterPresetsButton[0], true);
    } else {
        p -= 1;
        showBoth();
        SetPresetValuesOnChaacter();
        if (p <= 0) {
            SetActive(nextPrevChaacterPresetsButton[1], false);
            SetActive(nextPrevChaacterPresetsButton[0], true);
        }
    }
    CheckIfPresetIsUnlocked();
    // The check above ends in EnableDisableCharacterButton, which gives character 0 the normal tab
    // look. The outfit tab is open here, so its selected look is put back.
    SetActive(characterCustomsSelectedButton[1], true);
    SetActive(characterCustomsSelectedButton[0], false);
}

void NewBikeSelectionScript::PurchasePresetLogic() {
    PlayClick();
    PrefrencesManager& r = record();
    const int p = presetNumber;
    auto& owned = r.riderCustoms.totalPresetsValue;
    // Both lists are tested before payment, so cash is not taken for an outfit that has no price
    // or no flag to set.
    if (p < 0 || p >= static_cast<int>(characterPresetPrice.size()) ||
        p >= static_cast<int>(owned.size()))
        return;
    if (!TakeCash(characterPresetPrice[static_cast<std::size_t>(p)])) return;
    ShowCash();
    owned[static_cast<std::size_t>(p)] = 1;
    // Must follow the flag: now the check finds the outfit owned and offers the select button.
    CheckIfPresetIsUnlocked();
    r.riderCustoms.selectedPresetValue = p;
    tempValueOfPresetNumber = p;
    if (engine::AudioSource* s = senseOfAchievementSound.get()) s->Play();
    // The cash display saved before the outfit was owned: the purchase is kept at once.
    SaveProgress(r);
}

void NewBikeSelectionScript::SetCharacterCustForUnlockingWithVideo() {
    PrefrencesManager& r = record();
    auto& owned = r.riderCustoms.totalPresetsValue;
    if (presetNumber < 0 || presetNumber >= static_cast<int>(owned.size())) return;
    owned[static_cast<std::size_t>(presetNumber)] = 1;
    CheckIfPresetIsUnlocked();
    HighlightShownBikesPaint();
    // The check saves only on a changed selection, so the new flag gets a save of its own.
    SaveProgress(r);
}

void NewBikeSelectionScript::RewardedVideoGetFreeCharacterCustom() {
    PlayClick();
    isWatchVideoGetFreeCharacterCustom = true;
    isWatchVideoGetFreeBike = false;
    isWatchVideoGetFreeCharacter = false;
    menu_videos::ShowRewardedVideo();
}

void NewBikeSelectionScript::SetCharacterTexturePreset() {
    PlayClick();
    // currentBikeNumber is the last owned bike shown, so a locked bike is not stored. The outfit
    // needs no write here, as browsing onto an owned one has already recorded it.
    record().selectedBike.bikeNumber = currentBikeNumber;
    PushModeSelection();
}

void NewBikeSelectionScript::PushModeSelection() {
    // With no view manager there is no next view to push, and the record is saved instead.
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePush(modeSelectionView.get());
    else
        SaveProgress(record());
}

// ---- tabs ----

void NewBikeSelectionScript::BikerFunction() {
    // In each tab pair, entry 0 is the normal look and entry 1 the selected one.
    SetActive(normalAndSelectedButtonCharacter[0], false);
    SetActive(normalAndSelectedButtonCharacter[1], true);
    SetActive(normalAndSelectedButtonBike[0], true);
    SetActive(normalAndSelectedButtonBike[1], false);
    SetActive(bikerSelectionThingHolder, true);
    SetActive(bikeSelectionThingsHolder, false);
    SetActive(characterSelectionThingsHolder, false);
    SetActive(buyCustomizationButton, false);
    CheckIfBikeIsUnlocked();
    // Takes off a paint that was being tried, so the bike stands in its remembered colour while
    // the rider is chosen.
    ResetCustomTextureOnLocked();
    // Must come after CheckIfBikeIsUnlocked, which shows these objects again for an owned bike.
    SetActive(CustomizationObjects, false);
    EnableDisableCharacterButton();
    // The camera move plays the click.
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
    EnableDisableCharacterButton();
    // EnableDisableCharacterButton has just set the normal look for character 0, so the selected
    // look goes on afterwards.
    SetActive(characterCustomsSelectedButton[0], false);
    SetActive(characterCustomsSelectedButton[1], true);
    // Hidden after the bike check for the same reason as in BikerFunction.
    SetActive(CustomizationObjects, false);
    if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get())
        extras->EnableBikeGarageOnPlay();
    else
        PlayClick();
}

}  // namespace game
