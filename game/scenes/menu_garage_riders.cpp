/*
 * Fills the garage's rider and outfit tabs and connects them to the shared NewBikeSelectionScript.
 * Both tabs come from one builder that takes the four actions as callbacks and returns the
 * widgets, which are then stored in the script's matching fields. The script is also given the
 * prices, the outfit textures and the materials of each showroom bike's first character. The
 * description lines are not handed to the script: a small behaviour on each tab follows the
 * script's current numbers and writes them.
 */
#include "game/scenes/menu_garage_riders.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/bike/bike_controller.h"
#include "game/bike/rider_templates.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/scenes/menu_view_names.h"
#include "game/scenes/menu_widgets.h"

namespace game {

namespace {

// Prices in cash: ACE and the CLASSIC outfit come with the game.
constexpr std::array<int, 3> kCharacterPrices = {0, 6000, 12000};
// Indexed by outfit, in the same order as kOutfitLines and the script's presets, so a new outfit
// needs an entry in each.
constexpr std::array<int, 5> kOutfitPrices = {0, 1000, 1500, 2500, 4000};

// The array is sized by kRiderCount, so raising that without adding a line would leave a null
// entry that the bounds check in Show does not catch.
const char* const kCharacterLines[kRiderCount] = {
    "The classic rider. Dresses in any of five outfits.",
    "Square helmet, heavy pads, no fear.",
    "Slim and sharp in motocross gear.",
};
const char* const kOutfitLines[kOutfitCount] = {
    "Red, white and blue, the way it started.",  "Yellow and black with a chequered flag band.",
    "Camouflage for the long way round.",        "Flames from helmet to waist.",
    "Pink and purple stripes, loud on purpose.",
};

// Searches depth first, starting with `t` itself, and returns the first match, or null when there
// is none. If two parts share a name, the one in the earlier child's branch wins. `t` must not be
// null.
Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* f = FindDeep(t->GetChild(i), name)) return f;
    return nullptr;
}

// Accepts a null rider and gives null when the part or its renderer is absent, so callers need one
// check on the result. The material is the shared one, not a copy.
std::shared_ptr<engine::Material> MaterialOf(GameObject* rider, const char* part) {
    Transform* t = rider ? FindDeep(rider->transform(), part) : nullptr;
    auto* r = t ? t->GetComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}

// Carries one tab's widgets from BuildTab to the wiring code. The pointers do not own anything;
// the widgets live in the scene.
struct Tab {
    engine::Text* name = nullptr;
    engine::Text* line = nullptr;
    GameObject* locked = nullptr;
    std::array<engine::Ref<GameObject>, 2> nextPrev;
    Button *select = nullptr, *buy = nullptr, *free = nullptr;
};

// One tab's widgets: arrows either side of the rider, a card with the name and a line about it,
// a locked badge, and ride, buy and free buttons at the bottom right.
Tab BuildTab(Transform* t, const std::string& what, const std::function<void(bool)>& browse,
             const std::function<void()>& select, const std::function<void()>& buy,
             const std::function<void()>& free) {
    Tab tab;
    Button* next = mw::IconButton(t, "Next" + what, UiIcon::ArrowRight, pal::orange, {0.5f, 0.5f},
                                  {300, 60}, 96);
    Button* prev = mw::IconButton(t, "Prev" + what, UiIcon::ArrowLeft, pal::orange, {0.5f, 0.5f},
                                  {-300, 60}, 96);
    // The callback is copied into each handler, since the reference taken by BuildTab may not
    // outlast the call. True means forward, false back.
    mw::OnClick(next, [browse] { browse(true); });
    mw::OnClick(prev, [browse] { browse(false); });
    tab.nextPrev = {next->gameObject(), prev->gameObject()};

    engine::UiImage* card = uf::CreatePanel(t, what + "Card", pal::panel, 26);
    uf::RectOf(card->gameObject())->Place({0, 0}, {40, 40}, {400, 190});
    tab.name =
        mw::Label(card->transform(), "Name", "", 40, {0, 1}, {24, -18}, {350, 56}, pal::gold);
    tab.name->alignment = engine::TextAnchor::MiddleLeft;
    tab.line = mw::Label(card->transform(), "Line", "", 26, {0, 0}, {24, 24}, {350, 96});
    tab.line->alignment = engine::TextAnchor::UpperLeft;
    tab.line->fontStyle = engine::FontStyle::Normal;
    tab.line->wrap = true;

    // The locked badge sits just above the card, clear of the name and of the rider.
    engine::UiImage* locked =
        uf::CreatePanel(card->transform(), what + "Locked", Color(0.05f, 0.05f, 0.08f, 0.9f), 18);
    locked->raycastTarget = false;
    // Measured from the card's top left corner: raised by 58 and 46 high, the badge's lower edge
    // is 12 above the card.
    uf::RectOf(locked->gameObject())->Place({0, 1}, {0, 58}, {160, 46});
    engine::UiImage* lockIcon = uf::CreateImage(locked->transform(), "Lock", Color::white(),
                                                engine::ui_sprites::Icon(UiIcon::Lock));
    lockIcon->raycastTarget = false;
    lockIcon->preserveAspect = true;
    uf::RectOf(lockIcon->gameObject())->Place({0, 0.5f}, {10, 0}, {32, 32});
    mw::Label(locked->transform(), "Text", "LOCKED", 24, {0, 0.5f}, {48, 0}, {104, 40}, pal::gold);
    tab.locked = locked->gameObject();

    tab.select = mw::BigButton(t, "Select" + what, "RIDE", pal::orange, {1, 0}, {-40, 40},
                               {300, 110}, 54, engine::ui_sprites::Icon(UiIcon::Play));
    mw::OnClick(tab.select, select);
    // Shares its place with the select button, so just one of the two should be active. The free
    // button starts at 170, which is 20 above their top at 150.
    tab.buy = mw::BigButton(t, "Buy" + what, "BUY", pal::green, {1, 0}, {-40, 40}, {300, 110}, 46);
    mw::OnClick(tab.buy, buy);
    tab.free = mw::BigButton(t, "Free" + what, "FREE", pal::purple, {1, 0}, {-40, 170}, {300, 84},
                             38, engine::ui_sprites::Icon(UiIcon::Play));
    mw::OnClick(tab.free, free);
    return tab;
}

// Shows the line about the shown character or outfit next to its name.
class RiderCardLine : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> character, outfit;
    // Follows the script's numbers by polling, so the browsing code need not know about these
    // lines. The character and the outfit are tracked separately, and either can change alone.
    void Update() override {
        NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
        if (!g) return;
        Show(character, g->characterNumber, kCharacterLines, kRiderCount, shownCharacter_);
        Show(outfit, g->presetNumber, kOutfitLines, kOutfitCount, shownOutfit_);
    }

  private:
    // Writes the text only when the index has changed. `shown` moves from -1 to 0 on the first
    // valid index 0, and the next frame returns early. An index out of range keeps the old line,
    // and a missing text leaves `shown` as it was, so the write is tried again later.
    static void Show(const engine::Ref<engine::Text>& text, int i, const char* const* lines,
                     int count, int& shown) {
        engine::Text* t = text.get();
        if (!t || i == shown || i < 0 || i >= count) return;
        shown = i;
        t->SetText(lines[i]);
    }
    // -1 matches no valid index, so the first real one is written even when it is 0.
    int shownCharacter_ = -1, shownOutfit_ = -1;
};

}  // namespace

// `g` and both tabs must exist already. The handlers made here keep a plain pointer to `g`, so it
// has to outlive the buttons.
void BuildRiderTabs(NewBikeSelectionScript* g, GameObject* bikerTab, GameObject* outfitTab,
                    const std::vector<GameObject*>& bikes) {
    g->characterPrice = kCharacterPrices;
    g->characterPresetPrice = kOutfitPrices;
    // Lets the loop reach the script's numbered presets by index: outfit 0 goes to
    // characterTexturesPreset1. The table needs one entry for each outfit counted by kOutfitCount.
    NewBikeSelectionScript::Outfit* presets[kOutfitCount] = {
        &g->characterTexturesPreset1, &g->characterTexturesPreset2, &g->characterTexturesPreset3,
        &g->characterTexturesPreset4, &g->characterTexturesPreset5};
    for (int i = 0; i < kOutfitCount; ++i)
        *presets[i] = OutfitTextures(i);
    // Character 0 of every showroom bike wears the outfits.
    for (GameObject* b : bikes) {
        auto* c = b ? b->GetComponent<BikeController>() : nullptr;
        // A bike that is null, has no controller or carries no characters is passed over, which
        // also keeps the index 0 below within range.
        if (!c || c->charactersObject.empty()) continue;
        GameObject* ace = c->charactersObject[0].get();
        // Null materials are left out, so the lists can be used without checks. A skipped bike
        // shortens them, so a position in a list need not be the bike's number.
        if (auto m = MaterialOf(ace, "helmet")) g->helmetMat.push_back(m);
        if (auto m = MaterialOf(ace, "Chest mesh")) g->torsoMat.push_back(m);
    }

    Tab biker = BuildTab(
        bikerTab->transform(), "Rider", [g](bool next) { g->NextPreviousBikerSelection(next); },
        [g] { g->SetCurrentCharacterNumber(); }, [g] { g->PurchaseCharacter(); },
        [g] { g->RewardedVideoGetFreeCharacter(); });
    g->nextPrevChaacterButton = biker.nextPrev;
    g->selectCharacterButton = biker.select->gameObject();
    g->buyCharacterButton = biker.buy->gameObject();
    g->getFreeCharacterWithVideo = biker.free->gameObject();
    // The buy button's label doubles as the price text, as on the bike tab.
    g->characterPriceText = biker.buy->GetComponentInChildren<engine::Text>(true);
    g->characterNameText = biker.name;
    g->characterLockedBadge = biker.locked;

    Tab outfit = BuildTab(
        outfitTab->transform(), "Outfit",
        [g](bool next) { g->NextPreviousPresetSelectionFunction(next); },
        [g] { g->SetCharacterTexturePreset(); }, [g] { g->PurchasePresetLogic(); },
        [g] { g->RewardedVideoGetFreeCharacterCustom(); });
    g->nextPrevChaacterPresetsButton = outfit.nextPrev;
    g->selectCharacterPresetButton = outfit.select->gameObject();
    g->buyCharacterPresetButton = outfit.buy->gameObject();
    g->getFreePresetWithVideo = outfit.free->gameObject();
    // Two of the script's fields refer to the one free button, so a change made through either
    // affects both.
    g->getFreeButtonCharacterCustom = outfit.free->gameObject();
    g->characterCustomizationPriceText = outfit.buy->GetComponentInChildren<engine::Text>(true);
    g->presetNameText = outfit.name;
    g->presetLockedBadge = outfit.locked;

    // Each tab gets its own copy, because a behaviour on a hidden tab does not update. Whichever
    // tab is open keeps both lines current.
    for (GameObject* tab : {bikerTab, outfitTab}) {
        auto* lines = tab->AddComponent<RiderCardLine>();
        lines->character = biker.line;
        lines->outfit = outfit.line;
    }
    // Hidden last, after everything is wired, which leaves the bike tab in view.
    bikerTab->SetActive(false);
    outfitTab->SetActive(false);
}

}  // namespace game
