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
class Texture2D;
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
    // Characters: three riders on every showroom bike (BikeSettingForGarage seats the shown
    // one), bought with cash or for a video.
    int characterNumber = 0;                          // the character being shown, 0..2
    int tempValueOfCurrentNumber = 0;                 // the committed character
    std::array<ObjectRef, 2> nextPrevChaacterButton;  // 0 next, 1 previous
    ObjectRef selectCharacterButton, buyCharacterButton, getFreeCharacterWithVideo;
    std::array<int, 3> characterPrice{};           // in cash
    engine::Ref<engine::Text> characterPriceText;  // "BUY " and the price
    engine::Ref<engine::Text> characterNameText;   // the shown character's name
    ObjectRef characterLockedBadge;                // over a character that is not owned
    ObjectRef bikerSelectionThingHolder;           // the biker tab's content
    bool isWatchVideoGetFreeCharacter = false;

    // Outfits: five presets for character 0, each a helmet picture (0) and a torso picture (1).
    using Outfit = std::array<std::shared_ptr<engine::Texture2D>, 2>;
    int totalPresetsValueInGame = 5;
    int presetNumber = 0;             // the outfit preset being shown, 0..4
    int tempValueOfPresetNumber = 0;  // the committed preset
    // The materials the presets dress: character 0's helmet and torso on every showroom bike.
    std::vector<std::shared_ptr<engine::Material>> helmetMat, torsoMat;
    Outfit characterTexturesPreset1, characterTexturesPreset2, characterTexturesPreset3,
        characterTexturesPreset4, characterTexturesPreset5;
    std::array<ObjectRef, 2> nextPrevChaacterPresetsButton;  // 0 next, 1 previous
    ObjectRef selectCharacterPresetButton, buyCharacterPresetButton, getFreePresetWithVideo,
        getFreeButtonCharacterCustom;
    std::array<int, 5> characterPresetPrice{};                  // in cash
    engine::Ref<engine::Text> characterCustomizationPriceText;  // "BUY " and the price
    engine::Ref<engine::Text> presetNameText;                   // the shown outfit's name
    ObjectRef presetLockedBadge;                                // over an outfit not owned
    ObjectRef characterSelectionThingsHolder;                   // the outfit tab's content
    bool isWatchVideoGetFreeCharacterCustom = false;

    // Tab buttons: the biker tab's looks (0 normal, 1 selected) and the outfit tab's (0 the
    // button that opens it, 1 its selected look; both hidden for characters 1 and 2).
    std::array<ObjectRef, 2> normalAndSelectedButtonCharacter;
    std::array<ObjectRef, 2> characterCustomsSelectedButton;

    // Bound to the rider tabs' buttons.
    void NextPreviousBikerSelection(bool isNext);
    void PurchaseCharacter();
    void RewardedVideoGetFreeCharacter();
    void SetCurrentCharacterNumber();  // select the shown character
    void NextPreviousPresetSelectionFunction(bool isNext);
    void PurchasePresetLogic();
    void RewardedVideoGetFreeCharacterCustom();
    void SetCharacterTexturePreset();           // select from the outfit tab
    void BikerFunction();                       // the biker tab
    void CharacterNormalAndSelectedFunction();  // the outfit tab

    // Called after a watched video (and by the daily reward's outfits day).
    void SetCharacterForUnlockingWithVideo();
    void SetCharacterCustForUnlockingWithVideo();
    void CheckIfPresetIsUnlocked();  // browsing onto an owned preset selects it
    void CheckIfRiderIsUnlocked();   // browsing onto an owned character selects it

    // The steps the buttons share.
    void EnableDisableCharacterButton();  // the outfit tab only for character 0
    void SetCharacterLockingUnlocking();  // show the character, save, the outfit tab
    void SetPresetValuesOnChaacter();     // dress character 0 in the shown preset
    void SetValuesOfPresetOnStart();
    // Start's rider set-up.
    void RiderStart();
    // Re-applies the committed rider choice (back, tab switches).
    void RestoreCommittedRider();
    // Select commits the shown outfit preset with the bike.
    void CommitRiderOnSelect();
    // Seats the shown character on every showroom bike.
    void ShowRiderOnBikes();
    // ==================================================================== end of rider tabs

  private:
    PrefrencesManager& record() const;
    bool BikeOwned(int b) const;
    // The arrows for the shown bike (no previous at the first, no next at the last) and its model.
    void ShowBikeAndArrows();
    void PlayClick();
    void ApplyPaint(int paint);
    void ShowCash();
    // Takes `price` from the cash, or shows the not-enough-cash notice and takes nothing. The
    // caller marks what was bought, then saves (ShowCash), so both are kept together.
    bool TakeCash(int price);
    void ShowBikeTabAsSelected(bool bikeTab);
    // Rider tabs.
    void HighlightShownBikesPaint();
    void PushModeSelection();
};

}  // namespace game
