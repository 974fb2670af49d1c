// The display's template: where each widget sits on a 1280x720 landscape screen and how its
// pop-ups animate.
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/window/binding_table.h"
#include "engine/window/input_system.h"
#include "game/audio/sound_source.h"
#include "game/level/game_play_animation_behavior.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_pause_panel_game_play.h"
#include "game/level/screen_look.h"

namespace game {

namespace {

namespace uf = engine::ui_factory;
using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::Color;
using engine::UiIcon;
using engine::Vector2;
using engine::Vector3;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// The key bindings name controls; these are the display's widgets that play them.
void BindKeysToWidgets() {
    // With no active input system there is nothing to bind, and the panel is still built.
    engine::InputSystem* input = engine::InputSystem::active();
    if (!input) return;
    engine::BindingTable table = input->bindings();
    // Pairs of control name and widget name. Keys and pad buttons found under the first are bound
    // to the second as well; nothing here removes the binding to the control name.
    const std::pair<const char*, const char*> renames[] = {
        {"leanBack", "left"}, {"leanForward", "right"}, {"nitro", "N2O"}};
    for (const auto& [control, widget] : renames) {
        for (engine::KeyCode k : table.KeysFor(control))
            table.Bind(k, widget);
        for (engine::GamepadButton b : table.ButtonsFor(control))
            table.Bind(b, widget);
    }
    // The loops above edit a local copy, so the new bindings take effect when the whole table is
    // handed back here.
    input->SetBindings(std::move(table));
}

// "idle" (hidden) and "show" (a flash), entered from any state on "_play".
ControllerPtr FlipController() {
    // Built on the first call and kept in the static, so both flip pop-ups share one controller
    // that is const to them.
    static const ControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("FlipPopup");
        ctl->AddTrigger("_play");
        ctl->AddState("idle", look::RestClip(true));
        ctl->AddState("show", look::FlashClip(0.7f));
        // Entering "show" from itself is allowed, so a second flip during the flash starts the
        // flash again instead of being lost.
        ctl->AddAnyStateTransition("show")
            .When(AnimatorConditionMode::If, "_play")
            .CanTransitionToSelf(true);
        ctl->AddTransition("show", "idle").ExitTime(1);
        return ctl;
    }();
    return c;
}

// The in-air pop-up: shown at rest while flying; "_enable" plays the big-air pulse, whose two
// states mark and unmark "isPlaying".
ControllerPtr InAirController() {
    // Three states in a ring: "air" goes to "_multiplier" on "_enable", then
    // "_multiplier_negative", then back to "air" when each clip ends. The controller is built
    // once, on the first call.
    static const ControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("InAirPopup");
        ctl->AddTrigger("_enable");
        ctl->AddBool("isPlaying");
        auto rest = std::make_shared<AnimationClip>("air", engine::WrapMode::Loop);
        // The first and last keys are equal, so the loop joins without a jump: 1 to 1.05 and back
        // in 0.8 seconds.
        rest->SetLocalScale(
            "Content",
            {{0, Vector3(1, 1, 1)}, {0.4f, Vector3(1.05f, 1.05f, 1)}, {0.8f, Vector3(1, 1, 1)}});
        auto pulse = std::make_shared<AnimationClip>("_multiplier", engine::WrapMode::Once);
        // Ends at scale 1.3, the value at which the settle clip starts. Change one and the other
        // must follow, or the pop-up jumps between the two states.
        pulse->SetLocalScale("Content", {{0, Vector3(1, 1, 1)},
                                         {0.25f, Vector3(1.6f, 1.6f, 1)},
                                         {0.6f, Vector3(1.3f, 1.3f, 1)}});
        pulse->SetActive("Content/Big", {{0, 1}});
        auto settle =
            std::make_shared<AnimationClip>("_multiplier_negative", engine::WrapMode::Once);
        settle->SetLocalScale("Content", {{0, Vector3(1.3f, 1.3f, 1)}, {0.4f, Vector3(1, 1, 1)}});
        // "Big" stays visible while the content shrinks and goes at 0.4, when the scale is back at
        // 1.
        settle->SetActive("Content/Big", {{0, 1}, {0.4f, 0}});
        ctl->AddState("air", rest);
        ctl->AddState("_multiplier", pulse)
            .AddBehaviour<game_play_animation_behavior>(std::string("_multiplier"));
        ctl->AddState("_multiplier_negative", settle)
            .AddBehaviour<game_play_animation_behavior>(std::string("_multiplier_negative"));
        // This is the one transition that tests "_enable", and it leaves from "air". A pulse under
        // way is therefore not cut short: its keys run 0.6 seconds and the settling 0.4, so about
        // a second passes before the next can start.
        ctl->AddTransition("air", "_multiplier").When(AnimatorConditionMode::If, "_enable");
        ctl->AddTransition("_multiplier", "_multiplier_negative").ExitTime(1);
        ctl->AddTransition("_multiplier_negative", "air").ExitTime(1);
        return ctl;
    }();
    return c;
}

// A collectable slot: "empty" until "play" lights it; "reset" empties it again.
ControllerPtr SlotController() {
    // One controller serves the three slots; each slot has its own animator, so they light up
    // separately.
    static const ControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("CollectableSlot");
        ctl->AddTrigger("reset");
        ctl->AddTrigger("play");
        auto empty = std::make_shared<AnimationClip>("empty", engine::WrapMode::Once);
        // The clips touch the "Lit" child and leave "Dim" alone, so an empty slot still shows its
        // faint star.
        empty->SetActive("Lit", {{0, 0}});
        // A single key at time 0 spans no time, so the clip is given a short length explicitly.
        empty->SetLength(0.05f);
        auto lit = std::make_shared<AnimationClip>("lit", engine::WrapMode::Once);
        lit->SetActive("Lit", {{0, 1}});
        // The star grows from 0.2 past its full size to 1.5, then settles at 1 after 0.4 seconds.
        lit->SetLocalScale("Lit", {{0, Vector3(0.2f, 0.2f, 1)},
                                   {0.2f, Vector3(1.5f, 1.5f, 1)},
                                   {0.4f, Vector3(1, 1, 1)}});
        ctl->AddState("empty", empty);
        ctl->AddState("lit", lit);
        // Both transitions start from any state, so a slot can be lit or emptied without regard to
        // what it shows.
        ctl->AddAnyStateTransition("lit").When(AnimatorConditionMode::If, "play");
        ctl->AddAnyStateTransition("empty").When(AnimatorConditionMode::If, "reset");
        return ctl;
    }();
    return c;
}

// "GET READY", 3, 2, 1, "GO!": one pop a second, a beep on each number and a higher one on go.
ControllerPtr CountdownController() {
    // A single state with one clip that drives the five labels by path. The label objects made in
    // Build must carry the same names as the paths in this table.
    static const ControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("Countdown");
        auto clip = std::make_shared<AnimationClip>("count", engine::WrapMode::Once);
        // Each `to` equals the next `from`, so one label goes as the next comes: "3" shows from
        // 1.4 to 2.4 and "2" takes over at 2.4. Moving one boundary means changing both rows and
        // the event times below.
        const struct {
            const char* path;
            float from, to;
        } steps[] = {{"Ready", 0, 1.4f},
                     {"3", 1.4f, 2.4f},
                     {"2", 2.4f, 3.4f},
                     {"1", 3.4f, 4.4f},
                     {"Go", 4.4f, 5.6f}};
        for (const auto& s : steps) {
            clip->SetActive(s.path, {{0, 0}, {s.from, 1}, {s.to, 0}});
            // The label drops from 2.2 to 0.9 in 0.18 seconds and rests at 1 from 0.3 on. For "3"
            // the keys fall at 1.4, 1.58, 1.7 and 2.4, so a step has to last longer than 0.3
            // seconds to keep them in order.
            clip->SetLocalScale(s.path, {{s.from, Vector3(2.2f, 2.2f, 1)},
                                         {s.from + 0.18f, Vector3(0.9f, 0.9f, 1)},
                                         {s.from + 0.3f, Vector3(1, 1, 1)},
                                         {s.to, Vector3(1, 1, 1)}});
        }
        // These are the `from` times of "3", "2" and "1", written out again. The event names must
        // match the handlers that Build adds to the countdown's animator.
        for (float t : {1.4f, 2.4f, 3.4f})
            clip->AddEvent(t, "beep");
        // Falls where "Go" appears, at 4.4 seconds, which is also the default of the panel's
        // `secoonds1`.
        clip->AddEvent(4.4f, "go");
        // A little longer than the last key at 5.6, so the clip gets to hide "Go" before it ends.
        clip->SetLength(5.7f);
        ctl->AddState("count", clip);
        return ctl;
    }();
    return c;
}

// An animated pop-up: a root that keeps its animator running and a "Content" child the clips
// show, hide and scale.
engine::GameObject* Popup(engine::Transform* parent, const std::string& name, Vector2 at,
                          Vector2 size, ControllerPtr controller) {
    // The clips address their targets by path from this root, so the child has to be called
    // "Content". They never switch the root itself, which carries the animator.
    engine::GameObject* root = uf::CreateObject(name, parent);
    uf::RectOf(root)->Place({0.5f, 0.5f}, at, size);
    engine::GameObject* content = uf::CreateObject("Content", root->transform());
    uf::RectOf(content)->Stretch();
    root->AddComponent<engine::Animator>(std::move(controller));
    return root;
}

}  // namespace

// Creates the widgets under an inactive root, stores references to them in the panel's fields
// group by group, and activates the root at the end. Anything Awake needs must be set before that
// last step. The start widgets are built even when `playStartSequence` is false; the flag is just
// passed on to the panel.
NewGamePlayPanel* NewGamePlayPanel::Build(bool playStartSequence) {
    BindKeysToWidgets();
    engine::Canvas* canvas = uf::CreateCanvas("GamePlayPanel", 10);
    engine::GameObject* rootObject = canvas->gameObject();
    rootObject->SetActive(false);  // wired first, then woken
    engine::Transform* root = rootObject->transform();
    auto* panel = rootObject->AddComponent<NewGamePlayPanel>();
    panel->playStartSequence = playStartSequence;

    // ---- riding display ----
    engine::GameObject* hud = uf::CreateObject("HUD", root);
    uf::RectOf(hud)->Stretch();
    panel->_HUD = hud;
    engine::Transform* h = hud->transform();

    const Color lean = Color::FromBytes(60, 130, 230, 210);
    const Color drive = Color::FromBytes(60, 190, 90, 210);
    const Color stop = Color::FromBytes(220, 70, 60, 210);
    // Makes one 150 by 150 hold button under the HUD, so it hides with the HUD. Anchor {0, 0} is
    // the bottom left corner and {1, 0} the bottom right, which is why x is negative for the
    // right-hand pair.
    auto hold = [&](const char* name, UiIcon icon, Color color, Vector2 anchor, Vector2 pos) {
        engine::EventTrigger* t = uf::CreateHoldButton(h, name, icon, color);
        uf::RectOf(t->gameObject())->Place(anchor, pos, {150, 150});
        return t;
    };
    // The names matter: BindKeysToWidgets binds keys to "left", "right" and "N2O", so renaming one
    // of these widgets means changing its table too.
    panel->left = hold("left", UiIcon::LeanBack, lean, {0, 0}, {40, 40});
    panel->right = hold("right", UiIcon::LeanForward, lean, {0, 0}, {220, 40});
    panel->brake = hold("brake", UiIcon::ArrowLeft, stop, {1, 0}, {-220, 40});
    panel->accelerate = hold("accelerate", UiIcon::ArrowRight, drive, {1, 0}, {-40, 40});

    engine::Button* nitro = uf::CreateButton(h, "N2O", "N2O");
    uf::RectOf(nitro->gameObject())->Place({1, 0}, {-40, 215}, {150, 80});
    panel->N2O = nitro;
    // The gauge's two looks (ready / burning) are the button's first two children.
    for (const char* lookName : {"ready", "burning"}) {
        engine::GameObject* child = uf::CreateObject(lookName, nitro->transform());
        // Moves each look ahead of the children CreateButton made, which keeps both within the
        // first two places.
        child->transform()->SetAsFirstSibling();
    }
    // Two widgets share the name "jump", one for each thumb. Both sit at height 215, above the
    // hold buttons that end at 40 + 150 = 190. The right one is at x -220 because N2O takes the
    // place at -40.
    for (int i = 0; i < 2; ++i) {
        engine::Button* j = uf::CreateButton(h, "jump", "JUMP");
        uf::RectOf(j->gameObject())
            ->Place({i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 40.0f : -220.0f, 215}, {150, 80});
        panel->jump.push_back(j);
    }

    // Clock, progress and collectables across the top.
    engine::UiImage* topBar = uf::CreatePanel(h, "TopBar", Color(0, 0, 0, 0.45f), 18);
    uf::RectOf(topBar->gameObject())->Place({0.5f, 1}, {0, -14}, {560, 112});
    engine::Text* clock = look::Label(topBar->transform(), "Clock", "00 : 00.00", 44);
    uf::RectOf(clock->gameObject())->Place({0.5f, 1}, {0, -6}, {400, 54});
    panel->_play_time_text = clock;
    engine::Slider* progress = uf::CreateSlider(topBar->transform(), "Progress");
    uf::RectOf(progress->gameObject())->Place({0, 0}, {24, 22}, {330, 22});
    // The bar is a readout, so the player must not be able to drag it. The handle is hidden below
    // for the same reason.
    progress->interactable = false;
    if (engine::Transform* handle = progress->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    if (engine::RectTransform* fill = progress->fillRect.get())
        if (auto* img = fill->gameObject()->GetComponent<engine::UiImage>())
            img->color = look::kGold;
    panel->_collectable_slider = progress;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slot =
            uf::CreateObject("Collectable" + std::to_string(i + 1), topBar->transform());
        // Counts back from the right edge in steps of 52, a 44 wide slot and a gap of 8: x is
        // -128, -76 and -24 for i = 0, 1 and 2. Slot 0 of `_canvas_points` is thus the leftmost.
        uf::RectOf(slot)->Place({1, 0}, {-24.0f - 52.0f * static_cast<float>(2 - i), 12}, {44, 44});
        look::Icon(slot->transform(), "Dim", UiIcon::Star, Color(1, 1, 1, 0.25f), 44);
        // Lies over "Dim" in the same place and must keep this name, since the slot's clips find
        // it by path.
        look::Icon(slot->transform(), "Lit", UiIcon::Star, look::kGold, 44);
        slot->AddComponent<engine::Animator>(SlotController());
        panel->_canvas_points.push_back(slot->transform());
    }
    // A picked-up item's icon: a gold star that flies from the item to its slot.
    panel->_collectable_image_template = [] {
        // Runs each time the template is called, not here. The icon is made without a parent, so
        // the caller has to place it under a canvas.
        engine::GameObject* icon = uf::CreateObject("CollectableIcon", nullptr);
        uf::RectOf(icon)->sizeDelta = {44, 44};
        look::Icon(icon->transform(), "Star", UiIcon::Star, look::kGold, 44);
        return icon;
    };

    // Crashes and the contracts ticked during the run, top right.
    engine::UiImage* crashIcon = look::Icon(h, "CrashIcon", UiIcon::Cross, look::kRed, 40);
    uf::RectOf(crashIcon->gameObject())->Place({1, 1}, {-110, -28}, {40, 40});
    engine::Text* crashes =
        look::Label(h, "Crashes", "0", 40, Color::white(), engine::TextAnchor::MiddleLeft);
    uf::RectOf(crashes->gameObject())->Place({1, 1}, {-30, -22}, {70, 50});
    panel->_deaths_count_text = crashes;
    for (std::size_t i = 0; i < 3; ++i) {
        look::ContractRow row =
            look::MakeContractRow(h, "RunContract" + std::to_string(i + 1), {380, 46}, false, 22);
        // Rows go down from the top right corner at y -90, -142 and -194: 46 high with a gap of 6.
        uf::RectOf(row.line)->Place({1, 1}, {-20, -90.0f - 52.0f * static_cast<float>(i)},
                                    {380, 46});
        // A run-time line has just a tick. The panel keeps no reference to this cross, so it stays
        // hidden for good.
        row.cross->SetActive(false);
        row.line->SetActive(false);  // shown when the contract changes during the run
        panel->contractsssObjectiveRunTime[i] = row.text;
        panel->tickObjectivesRunTime[i] = row.tick;
    }

    // ---- pause and leave, top left ----
    engine::Button* pauseButton = look::IconButton(root, "Pause", UiIcon::Pause, look::kBlue, 96);
    // Pause and Leave occupy the same spot and would overlap if both were active. They hang on the
    // root, not the HUD, so hiding the HUD leaves them alone.
    uf::RectOf(pauseButton->gameObject())->Place({0, 1}, {24, -20}, {96, 96});
    panel->pauseButton = pauseButton->gameObject();
    engine::Button* leave = look::IconButton(root, "Leave", UiIcon::Home, look::kRed, 96);
    uf::RectOf(leave->gameObject())->Place({0, 1}, {24, -20}, {96, 96});
    panel->leaveGameButton = leave->gameObject();
    // The click handlers hold this reference instead of the bare pointer and do nothing when it no
    // longer leads to a panel.
    engine::Ref<NewGamePlayPanel> self(panel);
    pauseButton->onClick.AddListener([self] {
        if (NewGamePlayPanel* p = self.get()) p->PauseFunctionCalled();
    });
    leave->onClick.AddListener([self] {
        if (NewGamePlayPanel* p = self.get()) p->HomeFunction();
    });
    // Stores a function, so no pause screen exists yet. Each call builds a new one, and its Awake
    // halts the game.
    panel->pausePanel = [] { return NewPausePanelGamePlay::Build(); };

    // ---- pop-ups ----
    auto flip = [&](const char* name, const char* text, Color color) {
        // Both flips use the same place and controller and differ in text and colour. The animator
        // is what the panel keeps, as "_play" is set on it.
        engine::GameObject* p = Popup(root, name, {0, 170}, {700, 110}, FlipController());
        engine::Text* t = look::Label(p->transform()->Find("Content"), "Text", text, 72, color);
        uf::RectOf(t->gameObject())->Stretch();
        return p->GetComponent<engine::Animator>();
    };
    panel->_front_flip_UI = flip("FrontFlip", "FRONT FLIP", look::kGold);
    panel->_back_flip_UI = flip("BackFlip", "BACK FLIP", Color::FromBytes(120, 220, 255));

    engine::GameObject* air = Popup(root, "InAir", {0, 30}, {360, 150}, InAirController());
    engine::Transform* airContent = air->transform()->Find("Content");
    engine::Text* airLabel = look::Label(airContent, "Label", "AIR TIME", 28, Color::white());
    uf::RectOf(airLabel->gameObject())->Place({0.5f, 1}, {0, 0}, {360, 36});
    engine::Text* bonus = look::Label(airContent, "Bonus", "0", 64, look::kGold);
    uf::RectOf(bonus->gameObject())->Place({0.5f, 0.5f}, {-40, -14}, {220, 80});
    engine::Text* times = look::Label(airContent, "Times", "", 48, look::kOrange);
    uf::RectOf(times->gameObject())->Place({0.5f, 0.5f}, {110, -14}, {140, 70});
    engine::Text* big = look::Label(airContent, "Big", "BIG AIR!", 34, look::kRed);
    uf::RectOf(big->gameObject())->Place({0.5f, 0}, {0, -30}, {360, 40});
    // Off until the pulse clip switches it on; the settle clip switches it off again.
    big->gameObject()->SetActive(false);
    // Unlike the flip pop-ups, which hide their content through a clip, this one is switched off
    // as a whole and has to be activated to be seen.
    air->SetActive(false);
    panel->_in_air_game_object = air;
    panel->_in_air_bonus_text = bonus;
    panel->_in_air_X_times = times;

    // ---- the start: contracts, countdown, skip, go ----
    engine::GameObject* start =
        look::Panel(root, "StartingContract", "", {640, 360}, look::kOrange);
    uf::RectOf(start)->Place({1, 0.5f}, {-40, 20}, {640, 360});
    panel->startingContract = start;
    // The panel was made with an empty title, and that text is reused for the environment's name.
    // It is aligned left to leave the right end of the bar to the level number. Without a title at
    // this path, `environmentNameTxt` stays unset.
    if (engine::Transform* title = start->transform()->Find("TitleBar/Title")) {
        auto* env = title->gameObject()->GetComponent<engine::Text>();
        env->alignment = engine::TextAnchor::MiddleLeft;
        panel->environmentNameTxt = env;
    }
    engine::Text* levelWord = look::Label(start->transform(), "LevelWord", "LEVEL", 32, look::kGold,
                                          engine::TextAnchor::MiddleRight);
    // The right-aligned word ends at x -80 and the left-aligned number starts at -84, so the two
    // read as one phrase, "LEVEL 1".
    uf::RectOf(levelWord->gameObject())->Place({1, 1}, {-80, -18}, {160, 44});
    engine::Text* levelNumber = look::Label(start->transform(), "EpisodeNumber", " 1", 40,
                                            Color::white(), engine::TextAnchor::MiddleLeft);
    uf::RectOf(levelNumber->gameObject())->Place({1, 1}, {-14, -16}, {70, 46});
    panel->episodeNumberText = levelNumber;
    for (std::size_t i = 0; i < 3; ++i) {
        look::ContractRow row = look::MakeContractRow(
            start->transform(), "StartContract" + std::to_string(i + 1), {590, 70}, false, 26);
        // Rows sit at y -100, -184 and -268, 70 high with a gap of 14, so the last ends at -338
        // inside the 360 high panel. A fourth would not fit.
        uf::RectOf(row.line)->Place({0.5f, 1}, {0, -100.0f - 84.0f * static_cast<float>(i)},
                                    {590, 70});
        panel->contractsssObjective[i] = row.text;
        panel->tickObjectives[i] = row.tick;
        panel->crossObjectives[i] = row.cross;
    }

    engine::GameObject* count = uf::CreateObject("CountDown", root);
    uf::RectOf(count)->Place({0, 0.5f}, {120, 120}, {420, 240});
    const std::pair<const char*, const char*> counts[] = {
        {"Ready", "GET READY"}, {"3", "3"}, {"2", "2"}, {"1", "1"}, {"Go", "GO!"}};
    for (const auto& [name, text] : counts) {
        // Names longer than one character are words and get size 64; the single digits get 170.
        const bool word = std::string(name).size() > 1;
        engine::Text* t = look::Label(count->transform(), name, text, word ? 64 : 170,
                                      std::string(name) == "Go" ? look::kGreen : look::kGold);
        uf::RectOf(t->gameObject())->Stretch();
        // The labels start hidden, and the count clip shows each in its turn.
        t->gameObject()->SetActive(false);
    }
    auto* counter = count->AddComponent<engine::Animator>(CountdownController());
    engine::AudioSource* beep = AddSoundSource(count, "countdownBeep");
    engine::AudioSource* go = AddSoundSource(count, "countdownGo");
    engine::Ref<engine::AudioSource> beepRef(beep), goRef(go);
    counter->AddEventHandler("beep", [beepRef] {
        if (engine::AudioSource* s = beepRef.get()) s->Play();
    });
    counter->AddEventHandler("go", [goRef] {
        if (engine::AudioSource* s = goRef.get()) s->Play();
    });
    // The animator sits on this object, so the count does not run until the panel is activated.
    count->SetActive(false);
    panel->_count_down_panel = count;

    engine::Button* skip =
        look::WideButton(root, "TapToSkip", "TAP TO SKIP  >>", Color(0, 0, 0, 0.55f), {360, 74});
    uf::RectOf(skip->gameObject())->Place({0.5f, 0}, {0, 40}, {360, 74});
    skip->onClick.AddListener([self] {
        if (NewGamePlayPanel* p = self.get()) p->TaptoSkipButton();
    });
    skip->gameObject()->SetActive(false);
    panel->tapToSkip = skip->gameObject();

    engine::Text* goText = look::Label(root, "Go", "GO!", 160, look::kGreen);
    uf::RectOf(goText->gameObject())->Place({0.5f, 0.5f}, {0, 40}, {600, 220});
    goText->gameObject()->SetActive(false);
    // Separate from the countdown's own "Go" label: it hangs on the root and can show while the
    // countdown panel is off.
    panel->goText = goText->gameObject();

    // ---- sounds ----
    panel->gamePlayAudio = AddSoundSource(rootObject, "musicGameplay", {.loop = true});
    panel->taskCompletionSound = AddSoundSource(rootObject, "achievement");

    // Wakes the panel, so Awake runs now with the references above in place. Wiring added after
    // this line would come too late for it.
    rootObject->SetActive(true);
    return panel;
}

}  // namespace game
