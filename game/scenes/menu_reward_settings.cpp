/*
 * Builds the daily reward view and the settings view from code and connects their widgets to the
 * behaviours that run them. Each builder adds its behaviour, stores the created objects in that
 * behaviour's fields and lists, and makes the buttons call its methods, so what a press does is
 * decided there and not here. Most controls come as a pair in the same place, a normal and a
 * selected look or a claim button and a claimed mark, and the behaviour receives both halves. The
 * handlers keep plain pointers to the behaviours, which therefore have to live as long as the
 * buttons.
 */
#include "game/scenes/menu_reward_settings.h"

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/window/input_system.h"
#include "game/audio/sound_source.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/key_bindings_text.h"
#include "game/menus/mm_daily_reward.h"
#include "game/menus/new_ui_manager_views.h"
#include "game/menus/settings_manager.h"
#include "game/scenes/menu_view_names.h"
#include "game/scenes/menu_widgets.h"
#include "game/services/service_settings.h"

namespace game {

namespace {

// Card texts only, read at index day - 1. The reward itself is given by DailyRewardClaimer, so a
// change there needs the same change here. The line breaks are set by hand to fit the narrow
// cards.
constexpr const char* kRewards[7] = {"1000\nCASH",  "5000\nCASH",   "A NEW\nBIKE",  "10000\nCASH",
                                     "50000\nCASH", "ALL\nOUTFITS", "EVERY-\nTHING"};

// Hands the label back so that the call can be chained, as the wrapped texts below do with `wrap`.
engine::Text* Normal(engine::Text* t) {
    t->fontStyle = engine::FontStyle::Normal;
    return t;
}

}  // namespace

// The reward behaviour goes on `host`, not on the view, while the claim buttons belong to the view
// and call it through a plain pointer; `host` must not be destroyed before them.
MM_DailyReward* BuildDailyRewardView(UIViews* view, GameObject* host, GameObject* backButton) {
    Transform* t = view->transform();
    engine::UiImage* dim = uf::CreateImage(t, "Dim", Color(0.02f, 0.03f, 0.06f, 0.7f));
    uf::RectOf(dim->gameObject())->Stretch();
    mw::Heading(t, "DAILY REWARD");
    Normal(mw::Label(t, "Hint", "Come back every day: one reward a day, seven days.", 28, {0.5f, 1},
                     {0, -200}, {1000, 44}));

    auto* reward = host->AddComponent<MM_DailyReward>();
    reward->dailyRewardPanelView = view;
    reward->backButton = backButton;
    reward->claimedSoundEffect = AddSoundSource(host, "achievement");
    constexpr float kCard = 156, kGap = 14;
    // The row is 7 * 156 + 6 * 14 = 1176 wide, so the first centre is -588 + 78 = -510. Cards
    // follow every 170, which puts day 4 at 0 and day 7 at 510.
    const float left = -(7 * kCard + 6 * kGap) / 2 + kCard / 2;
    for (int day = 1; day <= 7; ++day) {
        const float x = left + static_cast<float>(day - 1) * (kCard + kGap);
        const Color face = day == 7 ? Color::FromBytes(120, 70, 170, 240) : pal::panel;
        engine::UiImage* card = uf::CreatePanel(t, "Day" + std::to_string(day), face, 22);
        uf::RectOf(card->gameObject())->Place({0.5f, 0.5f}, {x, -60}, {kCard, 300});
        Transform* c = card->transform();
        mw::Label(c, "Day", "DAY " + std::to_string(day), 30, {0.5f, 1}, {0, -34}, {150, 44},
                  pal::gold);
        Normal(mw::Label(c, "Reward", kRewards[day - 1], 28, {0.5f, 0.5f}, {0, 20}, {150, 90}))
            ->wrap = true;
        Button* claim =
            mw::BigButton(c, "Claim", "CLAIM", pal::green, {0.5f, 0}, {0, 18}, {136, 64}, 28);
        // The claim button and the claimed label share the foot of the card, so both start hidden
        // and the reward behaviour gets both objects to switch.
        claim->gameObject()->SetActive(false);
        // The day is passed counting from 1, unlike the positions in the two lists below, which
        // count from 0.
        mw::OnClick(claim, [reward, day] { reward->DailyRewardClaimer(day); });
        engine::Text* tick =
            mw::Label(c, "Claimed", "CLAIMED", 26, {0.5f, 0}, {0, 36}, {150, 40}, pal::green);
        tick->gameObject()->SetActive(false);
        // Both lists are filled once per day in order, so index day - 1 is the same card in each:
        // day 3 is entry 2. Skipping a push for one day would shift the days after it.
        reward->rewardAvailIcon.push_back(claim->gameObject());
        reward->ticks.push_back(tick->gameObject());
    }
    Button* close =
        mw::IconButton(t, "Close", UiIcon::Cross, pal::red, {0.5f, 0.5f}, {560, 200}, 70);
    // Only a BackButtonView has a place for the close button; with another kind of view the button
    // is shown but not connected here.
    if (auto* back = dynamic_cast<BackButtonView*>(view)) back->_playButton = close;
    return reward;
}

// The settings behaviour is added to the view's own object, above all the buttons and sliders that
// call it. The two audio sources are only passed on to it.
SettingsManager* BuildSettingsView(UIViews* view, engine::AudioSource* click,
                                   engine::AudioSource* music) {
    Transform* t = view->transform();
    engine::UiImage* dim = uf::CreateImage(t, "Dim", Color(0.02f, 0.03f, 0.06f, 0.7f));
    uf::RectOf(dim->gameObject())->Stretch();
    mw::Heading(t, "SETTINGS");
    engine::UiImage* panel = uf::CreatePanel(t, "Panel", pal::panel, 26);
    uf::RectOf(panel->gameObject())->Place({0.5f, 0.5f}, {0, -60}, {900, 440});
    Transform* p = panel->transform();
    Button* close = mw::IconButton(p, "Close", UiIcon::Cross, pal::red, {1, 1}, {20, 20}, 70);
    if (auto* back = dynamic_cast<BackButtonView*>(view)) back->_playButton = close;

    auto* s = view->gameObject()->AddComponent<SettingsManager>();
    s->source = click;
    s->gameMusic = music;
    // The links are read once, while the view is built, so the service settings must be loaded
    // before this call.
    s->privacyLink = ServiceSettings::Current().privacyLink;
    s->aboutusLink = ServiceSettings::Current().aboutusLink;

    // Tabs: a normal look that is pressed and a selected look that shows which is open.
    const char* names[4] = {"SOUND", "GRAPHICS", "ABOUT", "KEYS"};
    // Pointers to the behaviour's own fields, so that the loop can fill them by index. Both
    // arrays, the names and the handler's chain of tests rely on one order: sound, graphics,
    // about, keys.
    engine::Ref<GameObject>* normals[4] = {&s->normalSoundButton, &s->normalGraphicsButton,
                                           &s->normalAboutButton, &s->normalKeysButton};
    engine::Ref<GameObject>* selecteds[4] = {&s->selectedSoundButton, &s->selectedGraphicsButton,
                                             &s->selectedAboutButton, &s->selectedKeysButton};
    for (int i = 0; i < 4; ++i) {
        // The tabs stand at x -315, -105, 105 and 315; at 196 wide they leave a gap of 14.
        const engine::Vector2 at{-315.0f + 210.0f * static_cast<float>(i), -50};
        // The two looks lie exactly on each other. Only the normal one gets a click handler, so
        // pressing the tab that is already open does nothing.
        Button* normal = mw::BigButton(p, std::string(names[i]) + "Tab", names[i], pal::locked,
                                       {0.5f, 1}, at, {196, 70}, 30);
        Button* selected = mw::BigButton(p, std::string(names[i]) + "TabSelected", names[i],
                                         pal::orange, {0.5f, 1}, at, {196, 70}, 30);
        *normals[i] = normal->gameObject();
        *selecteds[i] = selected->gameObject();
        mw::OnClick(normal, [s, i] {
            if (i == 0) s->SoundsManagerFunction();
            if (i == 1) s->GraphicsManagerFunction();
            if (i == 2) s->AboutUsManagerFunction();
            if (i == 3) s->KeysManagerFunction();
        });
    }
    // Makes an empty page for a tab. The pages share one rectangle, so they would overlap if more
    // than one were shown.
    auto content = [&](const char* name) {
        GameObject* o = uf::CreateObject(name, p);
        uf::RectOf(o)->Place({0.5f, 0.5f}, {0, -40}, {860, 300});
        return o;
    };
    // Sound: a row each for the effects and the music, with steps and a slider.
    GameObject* sound = content("SoundTab");
    // The row builder captures by reference and is used only inside this function. The handlers it
    // creates outlive the call, so they copy the pointer `s` and take nothing else.
    auto volumeRow = [&](const char* label, float y, bool music, float maxValue) {
        Transform* r = sound->transform();
        mw::Label(r, std::string(label) + "Label", label, 30, {0.5f, 0.5f}, {-320, y}, {200, 50});
        Button* down = mw::IconButton(r, std::string(label) + "Down", UiIcon::ArrowLeft, pal::blue,
                                      {0.5f, 0.5f}, {-190, y}, 64);
        engine::Slider* slider =
            uf::CreateSlider(r, std::string(label) + "Slider", 0, maxValue, music);
        uf::RectOf(slider->gameObject())->Place({0.5f, 0.5f}, {20, y}, {300, 40});
        Button* up = mw::IconButton(r, std::string(label) + "Up", UiIcon::ArrowRight, pal::blue,
                                    {0.5f, 0.5f}, {230, y}, 64);
        engine::Text* value = mw::Label(r, std::string(label) + "Value", "", 32, {0.5f, 0.5f},
                                        {340, y}, {110, 50}, pal::gold);
        if (music) {
            s->sliderForMusicVolume = slider;
            s->musicVolumetext = value;
            mw::OnClick(down, [s] { s->SetMusicVolumeOverAll(false); });
            mw::OnClick(up, [s] { s->SetMusicVolumeOverAll(true); });
            // The listener drops the value it receives, so the behaviour depends on the slider
            // stored in it above.
            slider->onValueChanged.AddListener([s](float) { s->SliderFunctionForMusicVolume(); });
        } else {
            // Despite its name, sliderForGameMusic takes the slider of the effects row; the music
            // has sliderForMusicVolume.
            s->sliderForGameMusic = slider;
            s->gameVolumetext = value;
            mw::OnClick(down, [s] { s->SetGameVolumeOverAll(false); });
            mw::OnClick(up, [s] { s->SetGameVolumeOverAll(true); });
            slider->onValueChanged.AddListener([s](float) { s->SliderFunctionForGameVolume(); });
        }
    };
    // The two scales differ: effects run from 0 to 1 and music from 0 to 100, so the middle is 0.5
    // on one slider and 50 on the other.
    volumeRow("EFFECTS", 60, false, 1);
    volumeRow("MUSIC", -50, true, 100);
    s->sounddsObjectContainer = sound;

    // Graphics: three qualities, the chosen one lit.
    GameObject* graphics = content("GraphicsTab");
    const char* qualities[3] = {"LOW", "MEDIUM", "HIGH"};
    for (int q = 0; q < 3; ++q) {
        // The three qualities stand at x -260, 0 and 260.
        const engine::Vector2 at{-260.0f + 260.0f * static_cast<float>(q), 95};
        Button* normal = mw::BigButton(graphics->transform(), std::string(qualities[q]),
                                       qualities[q], pal::locked, {0.5f, 0.5f}, at, {230, 80}, 32);
        Button* selected =
            mw::BigButton(graphics->transform(), std::string(qualities[q]) + "Selected",
                          qualities[q], pal::green, {0.5f, 0.5f}, at, {230, 80}, 32);
        // The loop index is the level handed on: 0 for low, 1 for medium, 2 for high. Reordering
        // `qualities` would make the captions lie.
        mw::OnClick(normal, [s, q] { s->QualitySetting(q); });
        // Must be a reference: the assignment below then fills the behaviour's own array, where a
        // copy would be lost. Entry 0 is the normal look and entry 1 the selected one.
        std::array<engine::Ref<GameObject>, 2>& looks = q == 0   ? s->normalSelectedLowQuality
                                                        : q == 1 ? s->normalSelectedMediumQuality
                                                                 : s->normalSelectedHighQuality;
        looks = {normal->gameObject(), selected->gameObject()};
    }
    // What each level costs (see engine/render/quality_settings.h for the figures).
    Normal(mw::Label(graphics->transform(), "Help",
                     "LOW: 60% resolution, fewer particles, no sun glow: the least work.\n"
                     "MEDIUM: 85% resolution: the start where the processor draws the graphics.\n"
                     "HIGH: smooth edges, every particle: three times MEDIUM's work there.",
                     18, {0.5f, 0.5f}, {0, 17}, {860, 72}))
        ->wrap = true;
    // Display: a window or the whole screen (F11 switches too).
    const char* displays[2] = {"WINDOW", "FULL SCREEN"};
    for (int d = 0; d < 2; ++d) {
        // The buttons stand at x -130 and 170, to the right of the DISPLAY label; at 280 wide they
        // leave a gap of 20.
        const engine::Vector2 at{-130.0f + 300.0f * static_cast<float>(d), -60};
        const std::string name = d == 0 ? "Windowed" : "FullScreen";
        Button* normal = mw::BigButton(graphics->transform(), name, displays[d], pal::locked,
                                       {0.5f, 0.5f}, at, {280, 80}, 30);
        Button* selected = mw::BigButton(graphics->transform(), name + "Selected", displays[d],
                                         pal::green, {0.5f, 0.5f}, at, {280, 80}, 30);
        // Index 0 asks for a window and index 1 for the full screen. As with the tabs, the
        // selected look has no handler.
        mw::OnClick(normal, [s, d] { s->FullScreenSetting(d == 1); });
        (d == 0 ? s->normalSelectedWindowed : s->normalSelectedFullScreen) = {
            normal->gameObject(), selected->gameObject()};
    }
    mw::Label(graphics->transform(), "DisplayLabel", "DISPLAY", 28, {0.5f, 0.5f}, {-370, -60},
              {150, 50});
    s->graphicsObjectContainer = graphics;

    // About: the two links and the game's store page to rate it, opened in the browser.
    GameObject* about = content("AboutTab");
    Button* privacy = mw::BigButton(about->transform(), "Privacy", "PRIVACY POLICY", pal::blue,
                                    {0.5f, 0.5f}, {-275, 20}, {260, 90}, 26);
    Button* aboutUs = mw::BigButton(about->transform(), "AboutUs", "ABOUT", pal::blue, {0.5f, 0.5f},
                                    {0, 20}, {260, 90}, 30);
    Button* rate = mw::BigButton(about->transform(), "RateUs", "RATE US", pal::green, {0.5f, 0.5f},
                                 {275, 20}, {260, 90}, 30);
    mw::OnClick(privacy, [s] { s->PrivacyClicked(); });
    mw::OnClick(aboutUs, [s] { s->AboutUsClicked(); });
    // The extras manager is looked up at each press and not while building, so it may come into
    // being later; without one the press does nothing.
    mw::OnClick(rate, [] {
        if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get())
            extras->RateUs();
    });
    s->aboutObjectContainer = about;

    // Keys: every control with the keys and pad buttons bound to it, then the window's and the
    // menus' own keys.
    GameObject* keys = content("KeysTab");
    // With no active input system the page lists the default bindings, so it is never without
    // content.
    const engine::InputSystem* input = engine::InputSystem::active();
    // The rows are turned into labels once, so bindings changed after this call do not show on the
    // page built here.
    std::vector<KeyBindingRow> rows =
        KeyBindingRows(input ? input->bindings() : engine::BindingTable::Defaults());
    // These two rows are added before the row height is worked out, so they get their share of the
    // space and the division below never meets a zero.
    rows.push_back({"MENUS", "Arrows move, Return or Space press, Escape goes back"});
    rows.push_back({"WINDOW", "F11 full screen, F12 screenshot"});
    // All rows share a height of 270: nine rows, for example, would get 30 each.
    const float rowHeight = 270.0f / static_cast<float>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Centre of row i, counted down from the top edge at 122. With nine rows the first lies at
        // 107 and the last at -133, and the list ends at -148, just inside the page's lower edge
        // at -150.
        const float y = 122 - rowHeight * (static_cast<float>(i) + 0.5f);
        // The control's box spans x -420 to -180 and the keys' box starts at -180, so with both
        // aligned left the texts form two columns. A change to one width needs the other box
        // moved.
        engine::Text* control = mw::Label(keys->transform(), rows[i].control, rows[i].control, 22,
                                          {0.5f, 0.5f}, {-300, y}, {240, rowHeight}, pal::gold);
        control->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* bound =
            Normal(mw::Label(keys->transform(), rows[i].control + " keys", rows[i].keys, 22,
                             {0.5f, 0.5f}, {130, y}, {620, rowHeight}));
        bound->alignment = engine::TextAnchor::MiddleLeft;
    }
    s->keysObjectContainer = keys;
    return s;
}

}  // namespace game
