/*
 * Builds a sample screen from the ui_factory helpers and returns plain pointers to the widgets of
 * interest. Construction runs from the canvas through the top bar and the corner controls to the
 * settings panel, placing each part by an anchor and an offset. Most interaction ends in a short
 * message in the status label, so that label has to exist before the controls whose handlers
 * capture it. The returned struct owns nothing: its pointers are good only while the created
 * objects live.
 */
#include "engine/ui/ui_demo.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprites.h"

namespace engine {
namespace {
using namespace ui_factory;

// The factory mostly hands back components, while layout is done on the RectTransform of the same
// object. The component must not be null, because it is dereferenced before RectOf can check
// anything.
RectTransform* Rt(Component* c) {
    return RectOf(c->gameObject());
}

// Creates white text and places it in one step; the default alignment suits captions that start at
// the left edge.
Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 pos, Vector2 size, int fontSize, TextAnchor align = TextAnchor::MiddleLeft) {
    Text* t = CreateText(parent, name, text, fontSize, Color::white(), align);
    Rt(t)->Place(anchor, pos, size);
    return t;
}

// Gives one sample design per index. Indices 0 to 4 have their own case and any other value gets
// the "Crosses" flag, so the caller's sixth entry, index 5, comes from the default branch.
std::shared_ptr<Sprite> DemoFlag(int i) {
    const Color red = Color::FromBytes(206, 17, 38), white = Color::white();
    const Color blue = Color::FromBytes(0, 57, 166), green = Color::FromBytes(0, 122, 61);
    const Color yellow = Color::FromBytes(252, 209, 22);
    FlagDesign d;
    switch (i) {
        case 0:
            d.stripes = {Color::FromBytes(255, 153, 51), white, Color::FromBytes(19, 136, 8)};
            d.emblem = FlagDesign::Emblem::Ring;
            d.emblemColor = Color::FromBytes(0, 0, 128);
            d.emblemSize = 0.3f;
            return ui_sprites::Flag(d, "Saffron");
        case 1:
            d.stripes = {green};
            d.emblem = FlagDesign::Emblem::Diamond;
            d.emblemColor = yellow;
            d.emblemAccent = blue;
            d.emblemSize = 0.45f;
            return ui_sprites::Flag(d, "Diamond");
        case 2:
            d.stripes = {white, blue, red};
            return ui_sprites::Flag(d, "Tricolour");
        case 3:
            d.stripes = {green, white};
            // One weight for each of the two stripes. The other designs leave the weights as
            // FlagDesign sets them, so adding a stripe here means adding a number too.
            d.weights = {3, 1};
            d.vertical = false;
            d.emblem = FlagDesign::Emblem::Crescent;
            d.emblemColor = white;
            return ui_sprites::Flag(d, "Crescent");
        case 4:
            d.stripes = {red, white, red, white, red, white, red};
            d.emblem = FlagDesign::Emblem::Canton;
            d.emblemColor = blue;
            return ui_sprites::Flag(d, "Stripes");
        default:
            d.stripes = {blue};
            d.emblem = FlagDesign::Emblem::Cross;
            d.emblemColor = red;
            d.emblemAccent = white;
            return ui_sprites::Flag(d, "Crosses");
    }
}

// Makes a press-and-hold control that reports both the press and the release. The status pointer
// is copied into the handlers and used without a check, so it must be valid now and for as long as
// the button can fire.
EventTrigger* Hold(Transform* parent, const std::string& name, UiIcon icon, Color color,
                   Vector2 anchor, Vector2 pos, Text* status, const std::string& what) {
    EventTrigger* t = CreateHoldButton(parent, name, icon, color);
    Rt(t)->Place(anchor, pos, {130, 130});
    // The text is captured by value because `what` refers to a string that ends with the caller's
    // statement, long before a press arrives.
    t->onPointerDown.AddListener(
        [status, what](const PointerEventData&) { status->SetText(what + " held"); });
    t->onPointerUp.AddListener(
        [status, what](const PointerEventData&) { status->SetText(what + " released"); });
    return t;
}
}  // namespace

UiDemo BuildUiDemo() {
    UiDemo d;
    d.canvas = CreateCanvas("UI Demo");
    Transform* root = d.canvas->transform();

    UiImage* bg = CreateImage(
        root, "Background", Color::white(),
        ui_sprites::Gradient(Color::FromBytes(48, 78, 112), Color::FromBytes(150, 196, 226)));
    // The backdrop covers the canvas and is decoration, so it is kept out of pointer hit testing.
    bg->raycastTarget = false;
    Rt(bg)->Stretch();

    // ---- top bar ----
    Text* title = Label(root, "Title", "Interface widgets", {0, 1}, {24, -16}, {520, 56}, 40);
    title->fontStyle = FontStyle::Bold;
    title->effect = Text::Effect::Shadow;
    UiImage* cashBack = CreatePanel(root, "Cash", theme().panel);
    Rt(cashBack)->Place({0.5f, 1}, {0, -16}, {220, 56});
    UiImage* star = CreateImage(cashBack->transform(), "Star", Color::FromBytes(255, 205, 40),
                                ui_sprites::Icon(UiIcon::Star));
    star->raycastTarget = false;
    Rt(star)->Place({0, 0.5f}, {10, 0}, {40, 40});
    Label(cashBack->transform(), "Amount", "12 500", {1, 0.5f}, {-16, 0}, {150, 48}, 30,
          TextAnchor::MiddleRight);
    // The label is left empty because an icon is added as a further child below.
    d.pause = CreateButton(root, "pauseButton", "");
    Rt(d.pause)->Place({1, 1}, {-24, -16}, {72, 72});
    UiImage* pauseIcon =
        CreateImage(d.pause->transform(), "Icon", Color::white(), ui_sprites::Icon(UiIcon::Pause));
    // The icon lies over the button and must not take presses meant for it.
    pauseIcon->raycastTarget = false;
    // Insets of 14 on each side of the 72-unit button leave a 44-unit icon.
    Rt(pauseIcon)->Stretch(14, 14, 14, 14);
    // Has to come before the Hold calls and the click handlers below, which copy this pointer;
    // until here it is null.
    d.status = Label(root, "Status", "Touch the controls", {0.5f, 1}, {0, -80}, {600, 36}, 24,
                     TextAnchor::MiddleCenter);
    d.status->effect = Text::Effect::Outline;
    d.status->effectDistance = {1, 1};

    // ---- in-level controls, anchored to the bottom corners ----
    const Color leanColor = Color::FromBytes(40, 120, 220, 220);
    // The pairs of 130-unit buttons have offsets 150 apart, 30 and 180 here and -180 and -30 on
    // the right, which leaves a gap of 20 between neighbours.
    d.left =
        Hold(root, "left", UiIcon::LeanBack, leanColor, {0, 0}, {30, 30}, d.status, "lean back");
    d.right = Hold(root, "right", UiIcon::LeanForward, leanColor, {0, 0}, {180, 30}, d.status,
                   "lean forward");
    d.brake = Hold(root, "brake", UiIcon::ArrowLeft, Color::FromBytes(210, 50, 50, 230), {1, 0},
                   {-180, 30}, d.status, "brake");
    d.accelerate = Hold(root, "accelerate", UiIcon::ArrowRight, Color::FromBytes(60, 180, 70, 230),
                        {1, 0}, {-30, 30}, d.status, "accelerate");

    // Nitro: a radial gauge with a needle behind the button.
    GameObject* gaugeRoot = CreateObject("Nitro Gauge", root);
    // The face, the bar, the needle and the button are all children of this 150-unit square, so
    // moving it moves the whole gauge.
    RectOf(gaugeRoot)->Place({1, 0}, {-40, 180}, {150, 150});
    UiImage* face =
        CreateImage(gaugeRoot->transform(), "Face", Color::white(), ui_sprites::GaugeFace(12));
    face->raycastTarget = false;
    Rt(face)->Stretch();
    d.gauge = CreateImage(gaugeRoot->transform(), "Bar", Color::FromBytes(255, 140, 20),
                          ui_sprites::Ring(0.16f));
    // The ring picture stays whole; fillAmount decides how much of the turn is shown, starting
    // from the top.
    d.gauge->type = UiImage::Type::Filled;
    d.gauge->fillMethod = UiImage::FillMethod::Radial360;
    d.gauge->fillOrigin = UiImage::Origin360Top;
    d.gauge->fillAmount = 0.65f;
    d.gauge->raycastTarget = false;
    Rt(d.gauge)->Stretch(4, 4, 4, 4);
    UiImage* needle = CreateImage(gaugeRoot->transform(), "Needle", Color::white());
    needle->raycastTarget = false;
    RectTransform* nrt = Rt(needle);
    nrt->anchorMin = nrt->anchorMax = {0.5f, 0.5f};
    // Anchored at the centre of the gauge with the pivot at its own bottom edge, so the needle
    // turns about its base.
    nrt->pivot = {0.5f, 0.0f};
    nrt->sizeDelta = {6, 58};
    // Uses the same 0.65 as the bar's fillAmount: -0.65 * 360 = -234 degrees, where the minus sign
    // makes it turn clockwise. The two numbers have to change together.
    needle->transform()->SetLocalEulerAngles({0, 0, -0.65f * 360});
    d.nitro = CreateButton(gaugeRoot->transform(), "N2O", "N2O");
    // The factory puts the Button on the same object as its background image, so that image can be
    // restyled here. The type goes back to Simple because the factory had set it to Sliced for the
    // rounded panel.
    d.nitro->GetComponent<UiImage>()->sprite = ui_sprites::Circle();
    d.nitro->GetComponent<UiImage>()->type = UiImage::Type::Simple;
    d.nitro->GetComponent<UiImage>()->color = Color::FromBytes(240, 110, 20);
    Rt(d.nitro)->Place({0.5f, 0.5f}, {0, 0}, {76, 76});
    // Local copies of the pointers are captured by value. Capturing `d` by reference would leave
    // the handlers with a struct that is gone once this function returns.
    UiImage* gauge = d.gauge;
    Text* status = d.status;
    d.nitro->onClick.AddListener([gauge, needle, status] {
        // Each click spends a quarter, and a nearly empty gauge refills. From 0.65 the clicks give
        // 0.4, 0.15, then -0.1 which is raised to 0, then 1.
        gauge->fillAmount = gauge->fillAmount > 0.05f ? gauge->fillAmount - 0.25f : 1.0f;
        if (gauge->fillAmount < 0) gauge->fillAmount = 0;
        // The needle does not follow the bar by itself, so its angle is recomputed after the
        // amount has been limited.
        needle->transform()->SetLocalEulerAngles({0, 0, -gauge->fillAmount * 360});
        status->SetText("nitro!");
    });
    d.jump = CreateButton(root, "jump", "");
    d.jump->GetComponent<UiImage>()->color = Color::FromBytes(150, 90, 220);
    Rt(d.jump)->Place({1, 0}, {-200, 180}, {100, 100});
    UiImage* jumpIcon =
        CreateImage(d.jump->transform(), "Icon", Color::white(), ui_sprites::Icon(UiIcon::ArrowUp));
    jumpIcon->raycastTarget = false;
    Rt(jumpIcon)->Stretch(18, 18, 18, 18);
    d.jump->onClick.AddListener([status] { status->SetText("jump"); });

    // ---- the settings panel in the middle ----
    UiImage* panel = CreatePanel(root, "Panel", theme().panel, 20);
    // The rows below use a 28-unit margin on both sides, so a full-width row is 620 - 2 * 28 = 564
    // units wide.
    Rt(panel)->Place({0.5f, 0.5f}, {0, -10}, {620, 470});
    Transform* p = panel->transform();
    Text* heading = Label(p, "Heading", "Settings", {0.5f, 1}, {0, -14}, {400, 48}, 34,
                          TextAnchor::MiddleCenter);
    heading->fontStyle = FontStyle::Bold;

    Label(p, "Sound Label", "Sound", {0, 1}, {28, -76}, {130, 40}, 26);
    d.sound = CreateSlider(p, "Sound Slider");
    Rt(d.sound)->Place({0, 1}, {170, -76}, {300, 40});
    Text* soundValue =
        Label(p, "Sound Value", "50", {1, 1}, {-28, -76}, {90, 40}, 26, TextAnchor::MiddleRight);
    // No listener runs for this, so the "50" written into the label above has to match by hand.
    d.sound->SetValueWithoutNotify(0.5f);
    d.sound->onValueChanged.AddListener([soundValue](float v) {
        // Rounds instead of cutting off the fraction, so 0.996 shows as 100 and not 99.
        soundValue->SetText(std::to_string(static_cast<int>(std::lround(v * 100))));
    });

    Label(p, "Music Label", "Music", {0, 1}, {28, -130}, {130, 40}, 26);
    // Runs over whole numbers from 0 to 100, so its handler prints the value without scaling it by
    // 100 as the sound slider does.
    d.music = CreateSlider(p, "Music Slider", 0, 100, true);
    Rt(d.music)->Place({0, 1}, {170, -130}, {300, 40});
    Text* musicValue =
        Label(p, "Music Value", "80", {1, 1}, {-28, -130}, {90, 40}, 26, TextAnchor::MiddleRight);
    // As with the sound slider, the label's starting text "80" repeats this number.
    d.music->SetValueWithoutNotify(80);
    d.music->onValueChanged.AddListener(
        [musicValue](float v) { musicValue->SetText(std::to_string(static_cast<int>(v))); });

    d.vibration = CreateToggle(p, "Vibration", "Vibration");
    Rt(d.vibration)->Place({0, 1}, {28, -186}, {260, 44});
    d.locked = CreateButton(p, "Locked", "Locked");
    // Shows the look of a disabled button; it gets no click handler.
    d.locked->interactable = false;
    Rt(d.locked)->Place({1, 1}, {-28, -184}, {200, 50});

    d.name = CreateInputField(p, "Name Field", "Enter your name");
    d.name->characterLimit = 12;
    Rt(d.name)->Place({0, 1}, {28, -246}, {300, 56});
    d.country = CreateDropdown(p, "Country");
    Rt(d.country)->Place({1, 1}, {-28, -246}, {250, 56});
    std::vector<DropdownOption> countries;
    // The count matches the designs in DemoFlag; a higher limit would only repeat its default
    // flag.
    for (int i = 0; i < 6; ++i) {
        auto flag = DemoFlag(i);
        // The sprite's name doubles as the option's text, so the list needs no separate table of
        // names.
        countries.push_back({flag->name, flag});
    }
    d.country->AddOptions(countries);

    // Mixes accented Latin, Cyrillic and a currency sign to exercise the font. The amount is
    // joined with no-break spaces, where Unicode does not allow a line to be broken.
    Text* paragraph = CreateText(p, "Paragraph",
                                 "Wrapped UTF-8 text: Ünïcödé façade, Ёжик, 1\u00A0234\u00A0€ — "
                                 "lines break between words.",
                                 22, Color(0.85f, 0.88f, 0.92f, 1), TextAnchor::UpperLeft);
    Rt(paragraph)->Place({0, 1}, {28, -316}, {564, 56});
    UiImage* track = CreatePanel(p, "Progress Back", theme().track, 8);
    Rt(track)->Place({0, 0}, {28, 90}, {564, 12});
    d.progress = CreateImage(track->transform(), "Progress", theme().accent);
    // Progress is shown by changing fillAmount, while the bar's rectangle stays stretched over the
    // track.
    d.progress->type = UiImage::Type::Filled;
    d.progress->fillMethod = UiImage::FillMethod::Horizontal;
    d.progress->fillAmount = 0.4f;
    d.progress->raycastTarget = false;
    Rt(d.progress)->Stretch();
    d.ok = CreateButton(p, "OK", "OK");
    Rt(d.ok)->Place({0.5f, 0}, {0, 18}, {220, 60});
    d.ok->onClick.AddListener([status] { status->SetText("OK clicked"); });
    return d;
}

}  // namespace engine
