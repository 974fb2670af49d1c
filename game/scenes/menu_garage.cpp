/*
 * Builds the showroom bikes and the garage view, and wires both to one NewBikeSelectionScript on
 * `host`. The builder fills that script with prices, materials, paints and widget references, and
 * the buttons call back into it, so the script holds the state and this code holds the layout. Two
 * small behaviours poll the script's shown bike number each frame and switch the paint locks and
 * the paint toggle to match ownership. The bikes have to be built first, because the view reads
 * their materials. The rider and outfit tabs are filled by BuildRiderTabs once their holders
 * exist.
 */
#include "game/scenes/menu_garage.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/audio/sound_source.h"
#include "game/bike/bike_templates.h"
#include "game/bike/rider_templates.h"
#include "game/menus/bike_animation_on_garage.h"
#include "game/menus/bike_setting_for_garage.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/new_menu_ads_manager.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_garage_riders.h"
#include "game/scenes/menu_view_names.h"
#include "game/scenes/menu_widgets.h"

namespace game {

namespace {

constexpr float kStandHeight = 0.75f;  // the bike's wheels on the turntable's top
// Prices in cash. The first bike and the first paint of every bike come with the game; the
// second bike is in reach after the first day's reward.
constexpr std::array<int, 4> kBikePrices = {0, 1500, 8000, 20000};
// Indexed by swatch and shared by all the bikes: the third swatch costs 750 whichever bike is
// shown.
constexpr std::array<int, 4> kPaintPrices = {0, 500, 750, 1000};
// Bike 1's engine casing, one per paint: dark, polished, black, bronze.
const std::array<Color, 4> kEngineColors = {
    Color::FromBytes(48, 48, 54), Color::FromBytes(170, 172, 180), Color::FromBytes(18, 18, 20),
    Color::FromBytes(150, 104, 52)};

// Gives null when the bike lacks the part or the part has no mesh renderer. The material is the
// shared one, not a copy, so a change made through it shows on whatever else uses it.
std::shared_ptr<engine::Material> PaintedMaterial(GameObject* bike, const char* part) {
    Transform* t = bike->transform()->Find(part);
    auto* r = t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}

// A lock over a paint swatch the shown bike does not own.
class SwatchLock : public engine::Behaviour {
  public:
    // Index of the swatch, 0 to 3, used as the index into the bike's saved bodyColors.
    int paint = 0;
    engine::Ref<GameObject> lock;
    // Polls instead of waiting for an event, so browsing to another bike or buying a paint shows
    // up without either having to notify the swatches. Does nothing while the garage script or the
    // lock is gone.
    void Update() override {
        NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
        GameObject* l = lock.get();
        if (!g || !l) return;
        const auto& bikes = PrefrencesManager::Shared().bikeSelection;
        bool owned = false;
        // A bike number out of range, or a colour list too short for this swatch, counts as not
        // owned, so the lock shows. With three saved colours, swatch 3 stays locked.
        if (g->tempBikeNumber >= 0 && g->tempBikeNumber < static_cast<int>(bikes.size())) {
            const auto& colors = bikes[static_cast<std::size_t>(g->tempBikeNumber)].bodyColors;
            owned = paint < static_cast<int>(colors.size()) &&
                    colors[static_cast<std::size_t>(paint)] == 1;
        }
        // The lock's visibility should be the opposite of `owned`, so equal values mean it is out
        // of date. Owned with the lock still active gives SetActive(false); when they already
        // differ nothing is touched.
        if (l->activeSelf() == owned) l->SetActive(!owned);
    }
};

// Shows its object only while the garage shows a bike the player owns.
class OwnedBikeOnly : public engine::Behaviour {
  public:
    engine::Ref<GameObject> target;
    // Writes the active state only when it differs from ownership, so the object is not switched
    // again on every frame.
    void Update() override {
        NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get();
        GameObject* t = target.get();
        if (!g || !t) return;
        const bool owned = BikeOwned(g->tempBikeNumber);
        if (t->activeSelf() != owned) t->SetActive(owned);
    }
};

// Makes the two looks of a swatch. The any-state transition brings it back to Normal while
// `normal` is true. No transition leads to SelectedAnimation, so that state has to be played
// directly, with `normal` false for it to last.
std::shared_ptr<engine::AnimatorController> SwatchController() {
    auto c = std::make_shared<engine::AnimatorController>("paint swatch");
    c->AddBool("normal", true);
    auto normal = std::make_shared<engine::AnimationClip>("Normal", engine::WrapMode::ClampForever);
    // Two equal keys hold the scale at 1, which undoes the enlargement left by the pulse.
    normal->SetLocalScale("", {{0, {1, 1, 1}}, {0.15f, {1, 1, 1}}});
    auto chosen =
        std::make_shared<engine::AnimationClip>("SelectedAnimation", engine::WrapMode::Loop);
    // Pulses between 1.16 and 1.24 and ends on its starting value, so the chosen swatch stays
    // larger than the others through the whole loop and does not jump when it repeats.
    chosen->SetLocalScale(
        "", {{0, {1.16f, 1.16f, 1}}, {0.7f, {1.24f, 1.24f, 1}}, {1.4f, {1.16f, 1.16f, 1}}});
    c->AddState("Normal", normal);
    c->AddState("SelectedAnimation", chosen);
    c->AddAnyStateTransition("Normal")
        .When(engine::AnimatorConditionMode::If, "normal")
        .Duration(0.1f);
    return c;
}

// A tab: its normal look (pressed to open it) and its selected look, in one place.
std::array<engine::Ref<GameObject>, 2> Tab(Transform* parent, const std::string& name,
                                           const std::string& label, Vector2 pos,
                                           std::function<void()> open) {
    // Both looks share one position and size, so swapping them does not move the tab. Both run the
    // same action, since either may be the one on screen when pressed.
    Button* normal = mw::BigButton(parent, name, label, pal::locked, {0, 1}, pos, {200, 66}, 28);
    Button* selected =
        mw::BigButton(parent, name + "Selected", label, pal::orange, {0, 1}, pos, {200, 66}, 28);
    mw::OnClick(normal, open);
    mw::OnClick(selected, open);
    selected->gameObject()->SetActive(false);
    // The order is fixed: index 0 is the normal look, index 1 the selected one.
    return {normal->gameObject(), selected->gameObject()};
}

}  // namespace

// Builds the bikes in number order, so a position in the returned list is the bike number. The
// objects belong to the scene under `stage`; the list just points at them.
std::vector<GameObject*> BuildShowroomBikes(Transform* stage) {
    std::vector<GameObject*> bikes;
    for (int b = 0; b < kBikeCount; ++b) {
        GameObject* bike = BuildBike(b, ChosenPaint(b), stage, ChosenOutfit());
        bike->SetName("showroom bike " + std::to_string(b));
        auto* garage = bike->AddComponent<BikeSettingForGarage>();
        garage->FindRidingParts();
        garage->position = {0, kStandHeight, 0};
        // This height includes the stage's own, while the position above does not: with the stage
        // at y = 2, they are 2.75 and 0.75. It is read once here, so a stage moved later would
        // leave it behind.
        bike->AddComponent<BikeAnimationOnGarage>()->height = stage->position().y + kStandHeight;
        bikes.push_back(bike);
    }
    return bikes;
}

// `view`, `host` and `popUps` must not be null, since they are used unchecked. The click handlers
// keep a plain pointer to the script, so `host` has to live as long as the view's buttons.
GarageView BuildGarageView(UIViews* view, GameObject* host, Transform* popUps,
                           const std::vector<GameObject*>& bikes, engine::AudioSource* click,
                           UIViews* modeSelectionView) {
    GarageView out;
    Transform* t = view->transform();
    mw::Heading(t, "GARAGE");

    auto* g = host->AddComponent<NewBikeSelectionScript>();
    out.script = g;
    g->source = click;
    g->modeSelectionView = modeSelectionView;
    // Adds a named sound source on `host`. The volume is taken from the saved settings at this
    // moment, when the source is made.
    auto sound = [host](const char* name) {
        return AddSoundSource(host, name,
                              {.volume = PrefrencesManager::Shared().volumeSettings.gameVolume});
    };
    g->paintSound = sound("spray");
    g->senseOfAchievementSound = sound("achievement");
    g->bikePrice = kBikePrices;
    g->textureCustomizationPrice = kPaintPrices;

    // The showroom models and their painted materials.
    for (GameObject* b : bikes)
        g->bike.emplace_back(b);
    // The material lists below use fixed indices, so they are filled only for a full set of four
    // bikes. With another count the models are still listed but these lists are not set.
    if (bikes.size() == 4) {
        g->bike1Materials = {PaintedMaterial(bikes[0], "tank")};
        // The second bike is the one with two painted parts, tank first and engine second. Its
        // engine colours come from kEngineColors further down, one per paint.
        g->bike2Materials = {PaintedMaterial(bikes[1], "tank"),
                             PaintedMaterial(bikes[1], "engine")};
        g->bike3Materials = {PaintedMaterial(bikes[2], "tank")};
        g->bike4Materials = {PaintedMaterial(bikes[3], "tank")};
    }
    // The script numbers its bikes from 1 and the loops count from 0, so entry 0 here is
    // bike1Textures. Both tables have four entries, so kBikeCount must not exceed four.
    NewBikeSelectionScript::Paints* bodies[4] = {&g->bike1Textures, &g->bike2Textures,
                                                 &g->bike3Textures, &g->bike4Textures};
    std::array<std::shared_ptr<engine::Sprite>, 4>* sprays[4] = {
        &g->bike1SpraysInProject, &g->bike2SpraysInProject, &g->bike3SpraysInProject,
        &g->bike4SpraysInProject};
    // One paint value feeds both the bike's body colour and its swatch picture, so the two cannot
    // drift apart. This must run before the swatches are made, as they take their first sprites
    // from it.
    for (int b = 0; b < kBikeCount; ++b)
        for (std::size_t p = 0; p < 4; ++p) {
            (*bodies[b])[p] = BikeTuningOf(b).paints[p];
            (*sprays[b])[p] = engine::ui_sprites::Swatch(BikeTuningOf(b).paints[p]);
        }
    g->bike2EngineTextures = kEngineColors;

    // Tabs down the left, under the top bar's back button.
    g->normalAndSelectedButtonBike =
        Tab(t, "BikeTab", "BIKE", {24, -124}, [g] { g->BikeNormalAndSelectedFunction(); });
    g->normalAndSelectedButtonCharacter =
        Tab(t, "BikerTab", "RIDER", {24, -202}, [g] { g->BikerFunction(); });
    // The tabs are 78 apart and 66 high, which leaves a gap of 12 between them; a fourth would go
    // at -358.
    g->characterCustomsSelectedButton =
        Tab(t, "OutfitTab", "OUTFIT", {24, -280}, [g] { g->CharacterNormalAndSelectedFunction(); });

    // Makes an empty, full-size parent for one tab's widgets, so a whole tab can be shown or
    // hidden by switching a single object.
    auto holder = [t](const char* name) {
        GameObject* o = uf::CreateObject(name, t);
        uf::RectOf(o)->Stretch();
        return o;
    };
    GameObject* bikeTab = holder("BikesTab");
    out.bikeTab = bikeTab;
    out.bikerTab = holder("BikerTab");
    out.outfitTab = holder("CharacterTab");
    g->bikeSelectionThingsHolder = bikeTab;
    g->bikerSelectionThingHolder = out.bikerTab;
    g->characterSelectionThingsHolder = out.outfitTab;
    // Needs the two holders made above, and leaves both inactive when it returns. The bike tab is
    // therefore the one showing when the view is first built.
    BuildRiderTabs(g, out.bikerTab, out.outfitTab, bikes);
    Transform* bt = bikeTab->transform();

    // Browsing, either side of the bike.
    Button* next = mw::IconButton(bt, "NextBike", UiIcon::ArrowRight, pal::orange, {0.5f, 0.5f},
                                  {300, 60}, 96);
    Button* prev = mw::IconButton(bt, "PrevBike", UiIcon::ArrowLeft, pal::orange, {0.5f, 0.5f},
                                  {-300, 60}, 96);
    mw::OnClick(next, [g] { g->NextPreviousBikeSelectionFunction(true); });
    mw::OnClick(prev, [g] { g->NextPreviousBikeSelectionFunction(false); });
    // Next comes first and previous second, the same order the rider tabs use.
    g->nextPrevButton = {next->gameObject(), prev->gameObject()};

    // The bike's card: name, lock and price, the three bars.
    engine::UiImage* card = uf::CreatePanel(bt, "Card", pal::panel, 26);
    uf::RectOf(card->gameObject())->Place({0, 0}, {40, 40}, {400, 250});
    Transform* c = card->transform();
    engine::Text* name = mw::Label(c, "Name", "", 38, {0, 1}, {24, -18}, {350, 54}, pal::gold);
    name->alignment = engine::TextAnchor::MiddleLeft;
    g->bikeNameText = name;
    engine::UiImage* pill = uf::CreatePanel(bt, "Price", Color(0, 0, 0, 0.6f), 24);
    // The card reaches from 40 to 290, so 304 leaves 14 above it. The pill ends at x = 250 and the
    // locked badge starts at 262, putting the two side by side.
    uf::RectOf(pill->gameObject())->Place({0, 0}, {40, 304}, {210, 54});
    engine::UiImage* coin =
        uf::CreateImage(pill->transform(), "Coin", Color::white(), menu_art::Coin());
    coin->raycastTarget = false;
    uf::RectOf(coin->gameObject())->Place({0, 0.5f}, {8, 0}, {40, 40});
    engine::Text* price =
        mw::Label(pill->transform(), "Amount", "", 30, {0, 0.5f}, {54, 0}, {150, 44});
    price->alignment = engine::TextAnchor::MiddleLeft;
    g->bikePriceText = price;
    // Not owned: a locked badge; owned and ridden: a mark that is never shown here.
    engine::UiImage* locked =
        uf::CreatePanel(bt, "LockedBadge", Color(0.05f, 0.05f, 0.08f, 0.7f), 20);
    locked->raycastTarget = false;
    uf::RectOf(locked->gameObject())->Place({0, 0}, {262, 304}, {200, 54});
    engine::UiImage* lockIcon = uf::CreateImage(locked->transform(), "Lock", Color::white(),
                                                engine::ui_sprites::Icon(UiIcon::Lock));
    lockIcon->raycastTarget = false;
    lockIcon->preserveAspect = true;
    uf::RectOf(lockIcon->gameObject())->Place({0, 0.5f}, {12, 0}, {38, 38});
    mw::Label(locked->transform(), "Text", "LOCKED", 28, {0, 0.5f}, {56, 0}, {136, 46}, pal::gold);
    GameObject* inUse =
        mw::Label(bt, "InUse", "IN USE", 26, {0.5f, 1}, {0, -190}, {240, 50})->gameObject();
    inUse->SetActive(false);
    // Slot 0 is the in-use mark and slot 1 the locked badge; swapping them would exchange what the
    // script shows.
    g->bikeSelectedButton = {inUse, locked->gameObject()};

    const char* bars[3] = {"SPEED", "HANDLING", "NITRO"};
    for (int i = 0; i < 3; ++i) {
        // Positions count up from the card's bottom, so the index is reversed to put the first bar
        // on top: SPEED at 134, HANDLING at 82, NITRO at 30. SPEED's label ends at 170, just under
        // the name, which reaches down to 178.
        const float y = 30.0f + 52.0f * static_cast<float>(2 - i);
        engine::Text* label =
            mw::Label(c, std::string(bars[i]) + "Label", bars[i], 24, {0, 0}, {24, y}, {130, 36});
        label->alignment = engine::TextAnchor::MiddleLeft;
        label->fontStyle = engine::FontStyle::Normal;
        engine::UiImage* track =
            uf::CreatePanel(c, std::string(bars[i]) + "Track", Color(1, 1, 1, 0.12f), 10);
        track->raycastTarget = false;
        uf::RectOf(track->gameObject())->Place({0, 0}, {160, y + 6}, {216, 24});
        engine::UiImage* fill = uf::CreateImage(track->transform(), "Fill", pal::green);
        fill->raycastTarget = false;
        // A filled image shows part of itself from the left edge, so a bar's level can change
        // without resizing it. The stretched rectangle stays the size of its track.
        fill->type = engine::UiImage::Type::Filled;
        fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
        fill->fillOrigin = engine::UiImage::Left;
        uf::RectOf(fill->gameObject())->Stretch();
        g->bikeSpecsValues[static_cast<std::size_t>(i)] = fill;
    }

    // Buying and riding, bottom right: one of select, buy or buy-the-paint at a time.
    Button* ride = mw::BigButton(bt, "Ride", "RIDE", pal::orange, {1, 0}, {-40, 40}, {300, 110}, 54,
                                 engine::ui_sprites::Icon(UiIcon::Play));
    mw::OnClick(ride, [g] { g->SetCurrentBikeNumberPreffernce(); });
    out.select = ride;
    g->selectButton = ride->gameObject();
    // Takes exactly the same place as the ride button and the paint's buy button. They would cover
    // each other, so a change that lets two be active at once hides one of them.
    Button* buy =
        mw::BigButton(bt, "BuyBike", "BUY", pal::green, {1, 0}, {-40, 40}, {300, 110}, 54);
    mw::OnClick(buy, [g] { g->PurchaseBike(); });
    g->buyButton = buy->gameObject();
    // Stands above that shared place: 40 + 110 is 150, and starting at 170 leaves a gap of 20. It
    // can therefore show together with the buy button.
    Button* free = mw::BigButton(bt, "FreeBike", "FREE", pal::purple, {1, 0}, {-40, 170}, {300, 84},
                                 38, engine::ui_sprites::Icon(UiIcon::Play));
    mw::OnClick(free, [g] { g->RewardedVideoGetFreeBike(); });
    g->getFreeButton = free->gameObject();
    Button* buyPaint =
        mw::BigButton(bt, "BuyPaint", "BUY", pal::green, {1, 0}, {-40, 40}, {300, 110}, 46);
    mw::OnClick(buyPaint, [g] { g->BuyCustomizationFunction(); });
    g->buyCustomizationButton = buyPaint->gameObject();
    // The button's own label serves as the price text, so a price written there takes the place of
    // BUY.
    g->bikeCustomizationPriceText = buyPaint->GetComponentInChildren<engine::Text>(true);
    buyPaint->gameObject()->SetActive(false);

    // The paints: four swatches under the bike, each with a frame and a lock while not owned.
    engine::UiImage* paints = uf::CreatePanel(bt, "Paints", Color(0, 0, 0, 0.4f), 24);
    uf::RectOf(paints->gameObject())->Place({0.5f, 0}, {30, 40}, {400, 110});
    g->CustomizationObjects = paints->gameObject();
    // The chosen and the other frames get the same rounded shape, so exchanging the sprites does
    // not alter the outline.
    g->SelectedCustomTexture = engine::ui_sprites::RoundedPanel(14);
    g->unSelectedCustomTexture = engine::ui_sprites::RoundedPanel(14);
    auto controller = SwatchController();
    for (int p = 0; p < 4; ++p) {
        // Centres at -141, -47, 47 and 141, even about the middle of the panel. Frames of 84 at a
        // pitch of 94 leave 10 between them, and the outer edges at 183 stay inside the panel's
        // half width of 200.
        const Vector2 at{-141.0f + 94.0f * static_cast<float>(p), 0};
        engine::UiImage* frame =
            uf::CreateImage(paints->transform(), "Frame " + std::to_string(p + 1),
                            Color(1, 1, 1, 0.18f), g->SelectedCustomTexture);
        // The frame is made before its swatch and is 12 larger, which leaves a rim of 6 showing on
        // each side. It is a sibling, so the swatch's pulse does not scale it.
        frame->raycastTarget = false;
        uf::RectOf(frame->gameObject())->Place({0.5f, 0.5f}, at, {84, 84});
        g->selectedCustomTexture[static_cast<std::size_t>(p)] = frame;
        Button* swatch =
            uf::CreateButton(paints->transform(), "Paint " + std::to_string(p + 1), "");
        uf::RectOf(swatch->gameObject())->Place({0.5f, 0.5f}, at, {72, 72});
        auto* img = swatch->GetComponent<engine::UiImage>();
        // White leaves the sprite's own colour untinted, so the swatch shows the paint as it is.
        img->color = Color::white();
        // The first bike's paints are only a starting picture; the image is also stored in the
        // script, which can then replace the sprite for another bike.
        img->sprite = g->bike1SpraysInProject[static_cast<std::size_t>(p)];
        g->bodySprayImages[static_cast<std::size_t>(p)] = img;
        mw::OnClick(swatch, [g, p] { g->SetBikeBodyTexture(p); });
        g->textureSelected[static_cast<std::size_t>(p)] =
            swatch->gameObject()->AddComponent<engine::Animator>(controller);
        engine::UiImage* lock = uf::CreateImage(swatch->transform(), "Lock", Color(1, 1, 1, 0.9f),
                                                engine::ui_sprites::Icon(UiIcon::Lock));
        // Lets a press on the lock reach the swatch below, so a paint that is not owned can still
        // be picked, which is what buying it starts from.
        lock->raycastTarget = false;
        lock->preserveAspect = true;
        uf::RectOf(lock->gameObject())->Place({1, 0}, {4, -4}, {30, 30});
        // The behaviour sits on the swatch and not on the lock it switches: on the lock it would
        // stop updating once hidden and could not bring it back.
        auto* badge = swatch->gameObject()->AddComponent<SwatchLock>();
        badge->paint = p;
        badge->lock = lock->gameObject();
    }

    // Paints in and out of the way of the bike.
    Button* toggle =
        mw::BigButton(bt, "PaintToggle", "PAINTS", pal::blue, {0.5f, 0}, {130, 160}, {180, 56}, 26);
    GameObject* panelObject = paints->gameObject();
    // Reads the panel's state at the moment of the press and asks for the opposite, so there is no
    // separate flag to fall out of step when something else hides the paints.
    mw::OnClick(toggle,
                [g, panelObject] { g->CustomizationFunctionClicked(!panelObject->activeSelf()); });
    // Placed on the tab rather than on the toggle, because a hidden toggle would no longer update
    // and could not show itself again.
    bikeTab->AddComponent<OwnedBikeOnly>()->target = toggle->gameObject();

    // The not-enough-cash notice, over everything.
    Transform* panel = nullptr;
    // Also sets `panel` to the transform that the notice's contents below are built under.
    GameObject* notice = mw::PopUp(popUps, "NotEnoughCash", {760, 420}, &panel);
    mw::Label(panel, "Title", "NOT ENOUGH CASH", 44, {0.5f, 1}, {0, -44}, {680, 60}, pal::gold);
    engine::Text* body =
        mw::Label(panel, "Body", "Earn cash on the track, or watch a short video for 1000.", 28,
                  {0.5f, 0.5f}, {0, 20}, {640, 100});
    body->fontStyle = engine::FontStyle::Normal;
    body->wrap = true;
    Button* watch =
        mw::BigButton(panel, "WatchForCash", "WATCH A VIDEO FOR 1000", pal::green, {0.5f, 0},
                      {0, 40}, {560, 96}, 32, engine::ui_sprites::Icon(UiIcon::Play));
    Button* close =
        mw::IconButton(panel, "CloseNotEnoughCash", UiIcon::Cross, pal::red, {1, 1}, {20, 20}, 70);
    // The menu's video requests pay it: 1000 cash, the notice closed, back in the garage.
    mw::OnClick(watch, [] {
        // Looked up on each press and not while building, so the requests component may be created
        // after this view. Without one the press does nothing.
        if (NewMenuAdsManager* ads = NewMenuAdsManager::menuAdsManagerInstance.get())
            ads->NotEnoughCashFreepanel();
    });
    // Closing just hides the notice, so the same object can be shown again later. The click source
    // may be null, in which case it closes silently.
    mw::OnClick(close, [notice, click] {
        if (click) click->Play();
        notice->SetActive(false);
    });
    // The script and the caller get the same notice object, so whoever hides it hides it for both.
    g->notEnoughCash = notice;
    out.notEnoughCash = notice;
    return out;
}

}  // namespace game
