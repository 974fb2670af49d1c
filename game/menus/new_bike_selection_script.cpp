/*
 * Runs the bike side of the garage: browsing, buying and painting four bikes, and committing the
 * one to ride. tempBikeNumber is the bike on show, currentBikeNumber the last owned one shown, and
 * resetTextureValueIfLocked the paint each bike goes back to when a trial ends. Handlers change
 * these or the record, then call CheckIfBikeIsUnlocked and ResetCustomTextureOnLocked to bring
 * buttons, bars and colours into line. Start must load the remembered paints before the first bike
 * is drawn, and the rider tabs are set up last.
 */
#include "game/menus/new_bike_selection_script.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/bike/bike_templates.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/menu_videos.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"

namespace game {

engine::Ref<NewBikeSelectionScript> NewBikeSelectionScript::bikeSelectionInstance;
// Static, so the last owned bike shown outlives a single garage instance.
int NewBikeSelectionScript::currentBikeNumber = 0;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}

void Play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->Play();
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.get()) x->SetText(text);
}

// The advertising manager's branch for a watched free-bike video.
bool GrantFreeBike() {
    NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
    // False leaves the reward unused, either because there is no garage or because the player did
    // not ask for a bike.
    if (!g || !g->isWatchVideoGetFreeBike) return false;
    // Cleared first, so one video gives one bike. The grant plays the achievement sound itself,
    // unlike the rider grants, whose callers play it.
    g->isWatchVideoGetFreeBike = false;
    g->SetBikeForUnlockingWithVideo();
    return true;
}

constexpr std::array<std::array<float, 3>, 4> kBrowseBars = {
    {{0.5f, 0.7f, 0.3f}, {0.7f, 0.4f, 0.5f}, {0.8f, 0.7f, 0.7f}, {1.0f, 1.0f, 1.0f}}};
// Differs from kBrowseBars in the last bike alone: 0.95, 0.95 and 0.9 in place of three full bars.
constexpr std::array<std::array<float, 3>, 4> kOwnedBars = {
    {{0.5f, 0.7f, 0.3f}, {0.7f, 0.4f, 0.5f}, {0.8f, 0.7f, 0.7f}, {0.95f, 0.95f, 0.9f}}};

// The upper bound is excluded, so InRange(4, 4) is false and a passing index can be used directly.
bool InRange(int i, int n) {
    return i >= 0 && i < n;
}

}  // namespace

// An index outside 0 to 3 gives three empty bars.
std::array<float, 3> NewBikeSelectionScript::BrowseBars(int b) {
    return InRange(b, 4) ? kBrowseBars[static_cast<std::size_t>(b)] : std::array<float, 3>{};
}

std::array<float, 3> NewBikeSelectionScript::OwnedBars(int b) {
    return InRange(b, 4) ? kOwnedBars[static_cast<std::size_t>(b)] : std::array<float, 3>{};
}

// Returns a reference, so callers' writes land in the record itself. The shared record stands in
// until Awake has set the pointer.
PrefrencesManager& NewBikeSelectionScript::record() const {
    return playerPrefsManager ? *playerPrefsManager : PrefrencesManager::Shared();
}

// In a bikeSelection entry bikeNumber is an ownership flag, 1 for owned; in selectedBike the same
// name holds a bike index. Bikes beyond the list count as locked.
bool NewBikeSelectionScript::BikeOwned(int b) const {
    const auto& bikes = record().bikeSelection;
    return InRange(b, static_cast<int>(bikes.size())) &&
           bikes[static_cast<std::size_t>(b)].bikeNumber == 1;
}

void NewBikeSelectionScript::PlayClick() {
    Play(source);
}

// Call it after cash changes. With no cash manager the record is saved here, so the payment is
// still kept.
void NewBikeSelectionScript::ShowCash() {
    if (CashManagerScript* cash = CashManagerScript::instance.get())
        cash->SetTotalCurrencyFunction();
    else
        SaveProgress(record());
}

bool NewBikeSelectionScript::TakeCash(int price) {
    int& cash = record().currentCash.cash;
    // Having exactly the price is enough: 5000 in hand for a price of 5000 leaves 0. On a refusal
    // the balance is untouched, and callers must stop before granting anything.
    if (cash < price) {
        SetActive(notEnoughCash, true);
        return false;
    }
    cash -= price;
    return true;
}

void NewBikeSelectionScript::Awake() {
    bikeSelectionInstance = this;
    if (!playerPrefsManager) playerPrefsManager = &PrefrencesManager::Shared();
    _ads_manager::SetRewardBranch(RewardBranch::isWatchVideoGetFreeBike, &GrantFreeBike);
    isWatchVideoGetFreeCharacterCustom = false;
    isWatchVideoGetFreeBike = false;
}

void NewBikeSelectionScript::Start() {
    PrefrencesManager& p = record();
    p.isMenu = true;
    // A reset can leave the ridden bike unowned: the garage opens on an owned one.
    tempBikeNumber = ChosenBike();
    for (const ObjectRef& b : bikeSelectedButton)
        SetActive(b, false);
    SetActive(CustomizationObjects, true);
    // Comes before the next two calls, which read the remembered paints that it fills in.
    OnStartSetValueForBackTexture();
    SetBikeAndButtonsOnStart();
    ResetCustomTextureOnLocked();
    RiderStart();
}

void NewBikeSelectionScript::ShowBikeTabAsSelected(bool bikeTab) {
    // Entry 0 is a tab's normal look and entry 1 its selected look, so exactly one of them is on.
    // The biker tab always goes back to normal here.
    SetActive(normalAndSelectedButtonBike[0], !bikeTab);
    SetActive(normalAndSelectedButtonBike[1], bikeTab);
    SetActive(normalAndSelectedButtonCharacter[0], true);
    SetActive(normalAndSelectedButtonCharacter[1], false);
    // The outfit tab back to its normal look, where it is offered at all.
    engine::GameObject* outfitSelected = characterCustomsSelectedButton[1].get();
    // Acts only if the selected look is showing. For characters 1 and 2 both looks are hidden, and
    // the normal one must not appear for them.
    if (outfitSelected && outfitSelected->activeSelf()) {
        outfitSelected->SetActive(false);
        SetActive(characterCustomsSelectedButton[0], true);
    }
}

void NewBikeSelectionScript::OnStartSetValueForBackTexture() {
    PlayClick();
    const auto& bikes = record().bikeSelection;
    for (std::size_t b = 0; b < 4 && b < bikes.size(); ++b) {
        const int paint = bikes[b].lastTextureSelected;
        // A remembered paint is taken only if that bike owns it. Otherwise the slot keeps its
        // earlier value, so a stale record cannot put an unpaid colour on the bike.
        if (InRange(paint, 4) && InRange(paint, static_cast<int>(bikes[b].bodyColors.size())) &&
            bikes[b].bodyColors[static_cast<std::size_t>(paint)] == 1)
            resetTextureValueIfLocked[b] = paint;
    }
    ShowBikeTabAsSelected(true);
    SetActive(bikeSelectionThingsHolder, true);
    SetActive(characterSelectionThingsHolder, false);
    SetActive(characterCustomsSelectedButton[0], true);
    SetActive(characterCustomsSelectedButton[1], false);
    for (const auto& frame : selectedCustomTexture)
        if (engine::UiImage* f = frame.get()) f->sprite = SelectedCustomTexture;
    for (std::size_t b = 0; b < 4 && b < bikes.size(); ++b) {
        const int paint = bikes[b].lastTextureSelected;
        if (InRange(paint, 4))
            if (engine::UiImage* f = selectedCustomTexture[static_cast<std::size_t>(paint)].get())
                f->sprite = unSelectedCustomTexture;
    }
    // This highlight belongs to the bike on show, so it uses that bike's slot alone.
    if (InRange(tempBikeNumber, 4))
        ResetTexturesAnimations(
            resetTextureValueIfLocked[static_cast<std::size_t>(tempBikeNumber)]);
}

void NewBikeSelectionScript::ResetTexturesAnimations(int swatch) {
    // The swatches all go back to normal first, so at most one is highlighted. A number outside 0
    // to 3 leaves none.
    for (const auto& a : textureSelected)
        if (engine::Animator* anim = a.get()) anim->SetBool("normal", true);
    if (!InRange(swatch, 4)) return;
    if (engine::Animator* anim = textureSelected[static_cast<std::size_t>(swatch)].get()) {
        anim->SetBool("normal", false);
        anim->Play("SelectedAnimation");
    }
}

void NewBikeSelectionScript::ShowBikeAndArrows() {
    if (tempBikeNumber == 0) {
        SetActive(nextPrevButton[0], true);
        SetActive(nextPrevButton[1], false);
    } else {
        SetActive(nextPrevButton[1], true);
        // Button 0 steps forward and is hidden on the last bike; with totalBikesInGame at 4 that
        // is index 3.
        SetActive(nextPrevButton[0], tempBikeNumber < totalBikesInGame - 1);
    }
    // Other models are not hidden here; a caller that jumps between bikes must do so first, as
    // SetBikeAndButtonsOnStart does.
    if (InRange(tempBikeNumber, static_cast<int>(bike.size())))
        SetActive(bike[static_cast<std::size_t>(tempBikeNumber)], true);
}

void NewBikeSelectionScript::SetBikeAndButtonsOnStart() {
    // Clears the stand before one model is shown, because tempBikeNumber may have jumped and the
    // old model is not known.
    for (const ObjectRef& b : bike)
        SetActive(b, false);
    ShowBikeAndArrows();
    CheckIfBikeIsUnlocked();
    if (InRange(tempBikeNumber, 4))
        ResetTexturesAnimations(
            resetTextureValueIfLocked[static_cast<std::size_t>(tempBikeNumber)]);
}

// Colours the bike on show and touches neither the record nor the remembered paint, so it also
// serves to try a paint that is not owned.
void NewBikeSelectionScript::ApplyPaint(int p) {
    if (!InRange(p, 4)) return;
    const auto i = static_cast<std::size_t>(p);
    auto paint = [](const std::vector<std::shared_ptr<engine::Material>>& mats, std::size_t slot,
                    engine::Color c) {
        // A missing slot or an empty material is skipped, so a bike wired with fewer materials
        // still paints the rest.
        if (slot < mats.size() && mats[slot]) mats[slot]->color = c;
    };
    switch (tempBikeNumber) {
        case 0:
            paint(bike1Materials, 0, bike1Textures[i]);
            break;
        // This bike has two materials, body and engine, and each takes its colour from its own
        // table at the same paint index.
        case 1:
            paint(bike2Materials, 0, bike2Textures[i]);
            paint(bike2Materials, 1, bike2EngineTextures[i]);
            break;
        case 2:
            paint(bike3Materials, 0, bike3Textures[i]);
            break;
        // The paint goes on each of this bike's materials, however many are wired.
        case 3:
            for (std::size_t m = 0; m < bike4Materials.size(); ++m)
                paint(bike4Materials, m, bike4Textures[i]);
            break;
        default:
            break;
    }
}

// Ends a paint trial: the bike on show gets its remembered colour again and the matching swatch is
// highlighted. Call it after tempBikeNumber changes, as it works on that bike.
void NewBikeSelectionScript::ResetCustomTextureOnLocked() {
    if (!InRange(tempBikeNumber, 4)) return;
    const int p = resetTextureValueIfLocked[static_cast<std::size_t>(tempBikeNumber)];
    ApplyPaint(p);
    ResetTexturesAnimations(p);
}

// The same return to the remembered paint, but the swatch highlight is left as it is.
void NewBikeSelectionScript::SetCharacterCustomizationPresets() {
    if (!InRange(tempBikeNumber, 4)) return;
    ApplyPaint(resetTextureValueIfLocked[static_cast<std::size_t>(tempBikeNumber)]);
}

void NewBikeSelectionScript::CheckIfBikeIsUnlocked() {
    const int b = tempBikeNumber;
    if (!InRange(b, 4)) return;
    SetText(bikeNameText, BikeTuningOf(b).name);
    engine::Text* price = bikePriceText.get();
    // The price text sits inside a parent object that is hidden for an owned bike; with no price
    // text there is nothing to hide.
    engine::Transform* pill = price ? price->transform()->parent() : nullptr;
    if (BikeOwned(b)) {
        // Browsing onto an owned bike makes it current, which is where the back button returns.
        // The ridden bike in the record changes only on select.
        currentBikeNumber = b;
        SetActive(selectButton, true);
        SetActive(CustomizationObjects, true);
        SetActive(buyButton, false);
        SetActive(getFreeButton, false);
        SetActive(bikeSelectedButton[1], false);
        // Pointers to the four picture sets, so that b picks one without copying it.
        const std::array<std::shared_ptr<engine::Sprite>, 4>* sprays[4] = {
            &bike1SpraysInProject, &bike2SpraysInProject, &bike3SpraysInProject,
            &bike4SpraysInProject};
        for (std::size_t i = 0; i < 4; ++i)
            if (engine::UiImage* s = bodySprayImages[i].get())
                s->sprite = (*sprays[static_cast<std::size_t>(b)])[i];
        const auto bars = OwnedBars(b);
        for (std::size_t i = 0; i < 3; ++i)
            if (engine::UiImage* bar = bikeSpecsValues[i].get()) bar->fillAmount = bars[i];
        SetText(bikePriceText, " PURCHASED ");
        if (pill) pill->gameObject()->SetActive(false);
    } else {
        SetActive(selectButton, false);
        // A locked bike cannot be painted, so the paint panel goes with the select button.
        // currentBikeNumber stays on the last owned bike.
        SetActive(CustomizationObjects, false);
        SetActive(getFreeButton, true);
        SetActive(buyButton, true);
        SetActive(bikeSelectedButton[1], true);
        SetText(bikePriceText, std::to_string(bikePrice[static_cast<std::size_t>(b)]) + " /-");
        if (pill) pill->gameObject()->SetActive(true);
    }
}

// Sets the bars from the browse table. Run after CheckIfBikeIsUnlocked, as the arrows do, it
// replaces the owned values.
void NewBikeSelectionScript::CheckForValue() {
    const auto bars = BrowseBars(tempBikeNumber);
    for (std::size_t i = 0; i < 3; ++i)
        if (engine::UiImage* bar = bikeSpecsValues[i].get()) bar->fillAmount = bars[i];
    SaveProgress(record());
}

void NewBikeSelectionScript::NextPreviousBikeSelectionFunction(bool isNext) {
    PlayClick();
    // Keeps the old index, so the old model can still be hidden after tempBikeNumber moves.
    const int b = tempBikeNumber;
    auto model = [this](int i, bool shown) {
        if (InRange(i, static_cast<int>(bike.size())))
            SetActive(bike[static_cast<std::size_t>(i)], shown);
    };
    if (isNext) {
        if (b < totalBikesInGame - 1) {
            model(b, false);
            tempBikeNumber = b + 1;
            model(tempBikeNumber, true);
            SetActive(nextPrevButton[0], true);
            SetActive(nextPrevButton[1], true);
        }
        // Tested after the step: with four bikes, going from 2 to 3 hides the forward arrow, and a
        // stray press on 3 keeps it hidden.
        if (tempBikeNumber == totalBikesInGame - 1) {
            SetActive(nextPrevButton[0], false);
            SetActive(nextPrevButton[1], true);
        }
    } else if (b <= 0) {
        SetActive(nextPrevButton[1], false);
        SetActive(nextPrevButton[0], true);
    } else {
        model(b, false);
        tempBikeNumber = b - 1;
        model(tempBikeNumber, true);
        SetActive(nextPrevButton[0], true);
        SetActive(nextPrevButton[1], true);
        if (tempBikeNumber == 0) SetActive(nextPrevButton[1], false);
    }
    // From here on the calls read the new tempBikeNumber, so they must follow the step.
    CheckIfBikeIsUnlocked();
    SetActive(buyCustomizationButton, false);
    ResetCustomTextureOnLocked();
    CheckForValue();
    if (!InRange(tempBikeNumber, 4)) return;
    auto& bikes = record().bikeSelection;
    const auto shown = static_cast<std::size_t>(tempBikeNumber);
    // Records the paint that the bike really wears, in case another was only being tried.
    if (shown < bikes.size()) bikes[shown].lastTextureSelected = resetTextureValueIfLocked[shown];
    ResetTexturesAnimations(resetTextureValueIfLocked[shown]);
}

void NewBikeSelectionScript::PurchaseBike() {
    const int b = tempBikeNumber;
    PrefrencesManager& p = record();
    // Checked before TakeCash, so an owned bike or one missing from the record costs nothing.
    if (!InRange(b, static_cast<int>(p.bikeSelection.size())) || BikeOwned(b)) {
        PlayClick();
        return;
    }
    if (!TakeCash(bikePrice[static_cast<std::size_t>(b)])) {
        PlayClick();
        return;
    }
    // Owned before the save, so the paid cash and the bike are kept together.
    p.bikeSelection[static_cast<std::size_t>(b)].bikeNumber = 1;
    // Follows the ownership flag because this is where the record is saved.
    ShowCash();
    // Now finds the bike owned and swaps the buy buttons for select and the paint panel.
    CheckIfBikeIsUnlocked();
    currentBikeNumber = b;
    Play(senseOfAchievementSound);
}

void NewBikeSelectionScript::RewardedVideoGetFreeBike() {
    PlayClick();
    // Set before the video is requested, with the other two cleared, so the reward can go to the
    // bike alone.
    isWatchVideoGetFreeBike = true;
    isWatchVideoGetFreeCharacterCustom = false;
    isWatchVideoGetFreeCharacter = false;  // it would come first in the reward's order
    menu_videos::ShowRewardedVideo();
    SaveProgress(record());
}

void NewBikeSelectionScript::SetBikeForUnlockingWithVideo() {
    PrefrencesManager& p = record();
    if (!InRange(tempBikeNumber, static_cast<int>(p.bikeSelection.size()))) return;
    // Gives the bike in tempBikeNumber, so a caller that means another one sets that first. Giving
    // an owned bike again leaves the flag at 1.
    p.bikeSelection[static_cast<std::size_t>(tempBikeNumber)].bikeNumber = 1;
    SaveProgress(p);
    // Show the bike that was given (the daily reward names it without browsing to it).
    SetBikeAndButtonsOnStart();
    // Repaints for the same reason: the bike now on show may not be the one painted last.
    ResetCustomTextureOnLocked();
    Play(senseOfAchievementSound);
}

void NewBikeSelectionScript::SetBikeBodyTexture(int textureNumber) {
    if (!InRange(textureNumber, 4) || !InRange(tempBikeNumber, 4)) return;
    // The colour goes on the model at once, owned or not. If paint 2 is locked, the bike wears it
    // while the buy button shows its price, and the next ResetCustomTextureOnLocked takes it off.
    ApplyPaint(textureNumber);
    Play(paintSound);
    selectedTextureNum = textureNumber;
    const auto& bikes = record().bikeSelection;
    const auto b = static_cast<std::size_t>(tempBikeNumber);
    if (b < bikes.size()) ResetTexturesAnimations(bikes[b].lastTextureSelected);
    // Must be set before the next call, which reads the paint from here.
    textureNumberForBuying = textureNumber;
    SetCustomizationBuyButtonEnableDisable();
}

void NewBikeSelectionScript::SetCustomizationBuyButtonEnableDisable() {
    const int p = textureNumberForBuying;
    auto& bikes = record().bikeSelection;
    if (!InRange(p, 4) || !InRange(tempBikeNumber, static_cast<int>(bikes.size()))) return;
    const auto b = static_cast<std::size_t>(tempBikeNumber);
    BikeSelection& s = bikes[b];
    // A paint list shorter than four counts the missing paints as locked.
    const bool owned = InRange(p, static_cast<int>(s.bodyColors.size())) &&
                       s.bodyColors[static_cast<std::size_t>(p)] == 1;
    if (owned) {
        SetActive(selectButton, true);
        SetActive(buyButton, false);
        SetActive(buyCustomizationButton, false);
        // An owned paint becomes the remembered one at once, so later resets keep it.
        resetTextureValueIfLocked[b] = p;
        // The bike's own remembered paint (the paint just made its remembered one).
        s.lastTextureSelected = resetTextureValueIfLocked[b];
        SaveProgress(record());
    } else {
        // Select is hidden while an unpaid paint is on the bike, leaving its purchase as the
        // action offered.
        SetActive(selectButton, false);
        SetActive(buyButton, false);
        SetText(bikeCustomizationPriceText,
                "BUY " + std::to_string(textureCustomizationPrice[static_cast<std::size_t>(p)]));
        SetActive(buyCustomizationButton, true);
    }
    ResetTexturesAnimations(p);
}

void NewBikeSelectionScript::BuyCustomizationFunction() {
    const int p = textureNumberForBuying;
    const int b = tempBikeNumber;
    PrefrencesManager& r = record();
    if (!InRange(p, 4) || !BikeOwned(b)) {
        PlayClick();
        return;
    }
    BikeSelection& s = r.bikeSelection[static_cast<std::size_t>(b)];
    // A short list from the record is filled up to four with 0, locked; existing flags are kept.
    // Without this the index below could run past the end.
    if (s.bodyColors.size() < 4) s.bodyColors.resize(4, 0);
    if (s.bodyColors[static_cast<std::size_t>(p)] == 1) {  // nothing to pay for
        PlayClick();
        SetCustomizationBuyButtonEnableDisable();
        return;
    }
    if (!TakeCash(textureCustomizationPrice[static_cast<std::size_t>(p)])) {
        PlayClick();
        return;
    }
    // The flag and both remembered paints are written before ShowCash, so the save there holds the
    // payment together with what it bought.
    s.bodyColors[static_cast<std::size_t>(p)] = 1;
    s.lastTextureSelected = p;
    resetTextureValueIfLocked[static_cast<std::size_t>(b)] = p;
    ShowCash();
    currentBikeNumber = b;
    Play(senseOfAchievementSound);
    // The paint is now owned, so this takes the owned branch: select returns, the buy button goes
    // and the record is saved.
    SetCustomizationBuyButtonEnableDisable();
    ResetTexturesAnimations(p);
}

void NewBikeSelectionScript::CustomizationFunctionClicked(bool isOn) {
    // An unowned bike has no paints and no select button to show.
    if (!BikeOwned(tempBikeNumber)) {
        PlayClick();
        return;
    }
    // Opening or closing the panel drops a paint that was being tried.
    ResetCustomTextureOnLocked();
    SetActive(CustomizationObjects, isOn);
    SetActive(bikeSelectedButton[0], false);
    SetActive(buyCustomizationButton, false);
    // Valid here because an unowned bike has already returned above.
    SetActive(selectButton, true);
    SetActive(buyButton, false);
    PlayClick();
}

void NewBikeSelectionScript::SetCurrentBikeNumberPreffernce() {
    const int b = tempBikeNumber;
    if (!BikeOwned(b)) {  // the select button is hidden then; a stray call changes nothing
        PlayClick();
        return;
    }
    currentBikeNumber = b;
    // Here bikeNumber is the index of the bike to ride, not an ownership flag.
    record().selectedBike.bikeNumber = b;
    if (GenericButtonsManager* g = GenericButtonsManager::genericButtonManagerInstance.get())
        g->NextViewToEnablePush(modeSelectionView.get());
    else
        SaveProgress(record());
    // An outfit that was only tried is dropped, so the rider leaves in the committed one.
    CommitRiderOnSelect();
}

void NewBikeSelectionScript::TopbarBackButton() {
    PlayClick();
    auto& bikes = record().bikeSelection;
    if (InRange(tempBikeNumber, static_cast<int>(bikes.size())) && InRange(tempBikeNumber, 4)) {
        const auto b = static_cast<std::size_t>(tempBikeNumber);
        bikes[b].lastTextureSelected = resetTextureValueIfLocked[b];
    }
    CheckIfBikeIsUnlocked();
    // Done while tempBikeNumber still names the browsed bike, so that bike loses its trial paint
    // before the garage moves away from it.
    ResetCustomTextureOnLocked();
    RestoreCommittedRider();
    SetActive(buyCustomizationButton, false);
    SetActive(selectButton, true);
    SetActive(buyButton, false);
    // With bike 0 owned and locked bike 2 on show, currentBikeNumber is still 0 and the garage
    // goes back to it. If the bike on show is owned, it is already current and stays.
    tempBikeNumber = currentBikeNumber;
    SetBikeAndButtonsOnStart();
    // The bike may have changed just above, so the paint is applied again for the one now on show.
    ResetCustomTextureOnLocked();
}

void NewBikeSelectionScript::BikeNormalAndSelectedFunction() {
    ShowBikeTabAsSelected(true);
    SetActive(bikeSelectionThingsHolder, true);
    SetActive(characterSelectionThingsHolder, false);
    SetActive(bikerSelectionThingHolder, false);
    SetActive(buyCustomizationButton, false);
    CheckIfBikeIsUnlocked();
    ResetCustomTextureOnLocked();
    // Leaving the rider tabs this way drops a locked character or outfit and shows the committed
    // ones.
    RestoreCommittedRider();
    // The camera move plays the click.
    if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get())
        extras->EnableBikeGarageOnPlay();
    else
        PlayClick();
}

// Refreshes the arrows, model and bars for tempBikeNumber and saves. It neither hides other models
// nor updates the buy and select buttons.
void NewBikeSelectionScript::SetBikeAndButtonsOnStartOneTimeWithAnomtherScript() {
    ShowBikeAndArrows();
    CheckForValue();
}

}  // namespace game
