#pragma once
// The garage: four bikes on the showroom's turntable, browsed with next and previous, each with
// three performance bars; a bike is bought with cash or for a video, painted with one of four
// paints (each bought once per bike) and selected to ride. What is committed goes into the record
// at once (ownership in `bikeSelection`, the paint in `lastTextureSelected`, the ridden bike in
// `selectedBike`); browsing without selecting is undone by the garage's back.
//
// The same behaviour runs the garage's rider tabs (characters and outfits): their fields and
// methods are in the marked block below and their code in new_bike_selection_riders.cpp.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Material;
class Sprite;
class Text;
class UiImage;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class UIViews;

class NewBikeSelectionScript : public engine::Behaviour {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    // A paint as our materials take it: the colour of the painted parts.
    using Paints = std::array<engine::Color, 4>;

    static engine::Ref<NewBikeSelectionScript> bikeSelectionInstance;
    static int currentBikeNumber;  // the committed bike shown when the garage is re-entered

    // ---- record and common ----
    PrefrencesManager* playerPrefsManager = nullptr;
    engine::Ref<engine::AudioSource> source;  // click
    engine::Ref<engine::AudioSource> paintSound;
    engine::Ref<engine::AudioSource> senseOfAchievementSound;  // every purchase or unlock
    ObjectRef notEnoughCash;                                   // shown when the cash is short
    engine::Ref<UIViews> modeSelectionView;                    // opened after selecting

    // ---- bikes ----
    int totalBikesInGame = 4;
    std::vector<ObjectRef> bike;                  // the showroom models, index = bike number
    std::array<int, 4> bikePrice{};               // in cash
    engine::Ref<engine::Text> bikePriceText;      // its parent is the price's pill
    engine::Ref<engine::Text> bikeNameText;       // the shown bike's name
    std::array<ObjectRef, 2> nextPrevButton;      // 0 next, 1 previous
    std::array<ObjectRef, 2> bikeSelectedButton;  // 1 marks a bike that is not owned
    ObjectRef selectButton, buyButton, getFreeButton;
    std::array<ObjectRef, 2> normalAndSelectedButtonBike;         // 0 normal, 1 selected tab look
    ObjectRef bikeSelectionThingsHolder;                          // the bike tab's content
    std::array<engine::Ref<engine::UiImage>, 3> bikeSpecsValues;  // bars, filled 0..1
    int tempBikeNumber = 0;                                       // the bike being shown
    bool isWatchVideoGetFreeBike = false;

    // ---- paint ----
    ObjectRef CustomizationObjects;  // the paint panel
    // Bike 1 (index 1) has two painted materials: the body and the engine casing.
    std::vector<std::shared_ptr<engine::Material>> bike1Materials, bike2Materials, bike3Materials,
        bike4Materials;
    Paints bike1Textures{}, bike2Textures{}, bike3Textures{}, bike4Textures{};
    Paints bike2EngineTextures{};
    std::array<engine::Ref<engine::UiImage>, 4> bodySprayImages;  // the four swatches
    std::array<std::shared_ptr<engine::Sprite>, 4> bike1SpraysInProject, bike2SpraysInProject,
        bike3SpraysInProject, bike4SpraysInProject;
    ObjectRef buyCustomizationButton;
    std::array<int, 4> textureCustomizationPrice{};
    engine::Ref<engine::Text> bikeCustomizationPriceText;
    int textureNumberForBuying = 0;  // the paint last touched
    int selectedTextureNum = 0;
    std::array<int, 4> resetTextureValueIfLocked{};  // per bike: the last owned paint shown
    std::array<engine::Ref<engine::UiImage>, 4> selectedCustomTexture;  // swatch frames
    std::shared_ptr<engine::Sprite> SelectedCustomTexture, unSelectedCustomTexture;
    std::array<engine::Ref<engine::Animator>, 4> textureSelected;  // one per swatch

    void Awake() override;
    void Start() override;

    // Bound to the garage's buttons.
    void NextPreviousBikeSelectionFunction(bool isNext);
    void PurchaseBike();
    void RewardedVideoGetFreeBike();
    void SetBikeBodyTexture(int textureNumber);
    void BuyCustomizationFunction();
    void CustomizationFunctionClicked(bool isOn);
    void SetCurrentBikeNumberPreffernce();  // select the shown bike
    void TopbarBackButton();
    void BikeNormalAndSelectedFunction();  // the bike tab
    void SetCharacterCustomizationPresets();

    // Called by other screens.
    // A watched video (or day 3 of the daily reward) owns the shown bike, then saves.
    void SetBikeForUnlockingWithVideo();
    // After a bike download or its cancel: the navigation and the shown model, bars, save.
    void SetBikeAndButtonsOnStartOneTimeWithAnomtherScript();

    // The steps the buttons share.
    void CheckIfBikeIsUnlocked();
    void CheckForValue();
    void ResetCustomTextureOnLocked();
    void ResetTexturesAnimations(int swatch);
    void OnStartSetValueForBackTexture();
    void SetBikeAndButtonsOnStart();
    void SetCustomizationBuyButtonEnableDisable();

    // The bars of bike b as browsing shows them, and after an ownership test of an owned bike.
    static std::array<float, 3> BrowseBars(int b);
    static std::array<float, 3> OwnedBars(int b);

    // ====================================================================================
    // Rider tabs: characters and outfit presets (code in new_bike_selection_riders.cpp).
    // ====================================================================================
    int totalPresetsValueInGame = 5;
    int presetNumber = 0;  // the outfit preset being shown
    int tempValueOfPresetNumber = 0;
    int characterNumber = 0;  // the character being shown
    int tempValueOfCurrentNumber = 0;
    bool isWatchVideoGetFreeCharacter = false;
    bool isWatchVideoGetFreeCharacterCustom = false;
    std::array<ObjectRef, 2> normalAndSelectedButtonCharacter;  // 0 normal, 1 selected
    std::array<ObjectRef, 2> characterCustomsSelectedButton;    // outfit tab; 0 = available
    ObjectRef characterSelectionThingsHolder;                   // the outfit tab's content
    ObjectRef bikerSelectionThingHolder;                        // the biker tab's content

    // Start's rider set-up.
    void RiderStart();
    // Re-applies the committed rider choice (back, tab switches).
    void RestoreCommittedRider();
    // Select commits the shown outfit preset with the bike.
    void CommitRiderOnSelect();
    // Seats the shown character on every showroom bike.
    void ShowRiderOnBikes();
    void CheckIfPresetIsUnlocked();             // browsing onto an owned preset selects it
    void BikerFunction();                       // the biker tab
    void CharacterNormalAndSelectedFunction();  // the outfit tab
    // ==================================================================== end of rider tabs

  private:
    PrefrencesManager& record() const;
    bool BikeOwned(int b) const;
    void PlayClick();
    void ApplyPaint(int paint);
    void ShowCash();
    void ShowBikeTabAsSelected(bool bikeTab);
};

}  // namespace game
