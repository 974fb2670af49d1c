/*
 * Builds the main menu in code: a 3D showroom with a turning stage, a canvas of full-screen views,
 * the top bar and the pop-ups above them. BuildMenuScene runs the whole build and fills a Menu
 * struct of plain pointers, which the builders use both to reach the managers and to hand them the
 * widgets they make. Views are created empty first and filled afterwards, so a button in one view
 * can lead to another that has no content yet. The manager components share one object that stays
 * inactive until the wiring is finished. Clicks then go from the buttons through small lambdas
 * into those managers.
 */
#include "game/scenes/menu_scene.h"

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_navigator.h"
#include "game/audio/sound_source.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/bikesound.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/content/download_dependencies_manager_menu.h"
#include "game/menus/customize_materials_space.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/mm_daily_reward.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/new_menu_ads_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/menus/new_ui_manager_views.h"
#include "game/menus/play_btn_highlight.h"
#include "game/menus/top_bar_textmanager_main_menu.h"
#include "game/menus/ui_view_managers.h"
#include "game/multiplayer/multi_player_mode.h"
#include "game/multiplayer/multiplayer_coins_handler.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_download.h"
#include "game/scenes/menu_free_cash.h"
#include "game/scenes/menu_garage.h"
#include "game/scenes/menu_multiplayer.h"
#include "game/scenes/menu_reward_settings.h"
#include "game/scenes/menu_widgets.h"

namespace game {
namespace {

namespace uf = engine::ui_factory;
namespace mw = menu_widgets;
namespace pal = menu_widgets::palette;
using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::UiIcon;
using engine::Vector2;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

// LevelLook lays a page out as two rows of five, and BuildLevels uses this count to split the
// levels into pages. Another value needs new grid positions there as well.
constexpr int kLevelsPerPage = 10;
constexpr int kLevelButtons = 20;

// Turns the showroom's platform slowly, so the bike shows all of its sides.
class Turntable : public engine::Behaviour {
  public:
    // At 12 degrees per second a full turn takes 30 seconds.
    float degreesPerSecond = 12;
    void Update() override {
        // Multiplying by the frame time keeps the speed the same at any frame rate. Children of
        // this object turn with it, which is how the bikes under the stage are shown from all
        // sides.
        transform()->Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0});
    }
};

// Grows and shrinks its object a little, for the next level to play.
class Breathe : public engine::Behaviour {
  public:
    // Writes the local scale outright each frame, so a scale set on the same object by other code
    // does not last while this runs.
    void Update() override {
        t_ += engine::Time::unscaledDeltaTime();
        // The sine swings the scale between 0.95 and 1.05. With the factor 4 one full cycle takes
        // 2 * pi / 4, about 1.57 seconds.
        const float s = 1.0f + 0.05f * std::sin(t_ * 4.0f);
        transform()->SetLocalScale({s, s, 1});
    }

  private:
    float t_ = 0;
};

// The pointers the builders share. Nothing here owns its target. The one instance is a local of
// BuildMenuScene, so click handlers copy it, or a single pointer out of it, instead of keeping a
// reference. A copy holds what was set at that moment: a field has to be filled before a handler
// that uses it is made.
struct Menu {
    engine::Canvas* canvas = nullptr;
    Transform* root = nullptr;
    GenericButtonsManager* buttons = nullptr;
    UIViewManagers* views = nullptr;
    NewModeManager* modes = nullptr;
    LevelSelectionManager* levels = nullptr;
    ExtraThingsManagerMenu* extras = nullptr;
    engine::AudioSource* click = nullptr;

    // Makes an empty screen under the root, puts the view component on it and adds it to the view
    // manager's list, so `root` and `views` must be set first. The list keeps the order of the
    // calls.
    template <class View>
    View* AddView(const std::string& name) {
        GameObject* o = mw::Screen(root, name);
        View* v = o->AddComponent<View>();
        views->_ui_Views.emplace_back(v);
        return v;
    }
    // The manager pointer goes into a local first because using `buttons` directly in the lambda
    // would capture `this`, a Menu that no longer exists when the player clicks.
    void Push(Button* b, UIViews* view) {
        GenericButtonsManager* g = buttons;
        mw::OnClick(b, [g, view] { g->NextViewToEnablePush(view); });
    }
};

// A backdrop over the whole view: a picture, dimmed towards the bottom for the buttons.
engine::UiImage* Backdrop(Transform* parent, std::shared_ptr<engine::Sprite> picture) {
    // This picture is what the function returns, not the shade. BuildLevels keeps it so that the
    // mode manager can change the scenery behind the levels.
    engine::UiImage* img = uf::CreateImage(parent, "Backdrop", Color::white(), std::move(picture));
    uf::RectOf(img->gameObject())->Stretch();
    // The first gradient colour is the bottom one: black at 0.55 fading to 0.05 at the top. The
    // shade ignores raycasts, so it never takes a click meant for something else.
    engine::UiImage* shade =
        uf::CreateImage(parent, "Shade", Color::white(),
                        engine::ui_sprites::Gradient(Color(0, 0, 0, 0.55f), Color(0, 0, 0, 0.05f)));
    shade->raycastTarget = false;
    uf::RectOf(shade->gameObject())->Stretch();
    return img;
}

// The volume is read once, when the source is made. The same source is later passed to the
// settings view, the garage and the free-cash view as well as to the managers, so one change to it
// is heard in all of them.
engine::AudioSource* ClickSource(GameObject* owner) {
    return AddSoundSource(owner, "click",
                          {.volume = PrefrencesManager::Shared().volumeSettings.gameVolume});
}

// The menu's music, at the player's music volume.
engine::AudioSource* MenuMusic() {
    // The music has an object of its own instead of sitting with the managers, because their
    // object is inactive for the whole build.
    return AddSoundSource(GameObject::Create("Menu Music"), "musicMenu",
                          {.volume = PrefrencesManager::Shared().volumeSettings.MusicFraction(),
                           .loop = true,
                           .playOnAwake = true});
}

// ---- the showroom ----

engine::Animator* BuildShowroom(std::vector<GameObject*>* bikes) {
    // Sky, ambient light and fog belong to the render settings, not to an object in the scene, so
    // they are set outright here instead of relying on what was there before.
    engine::RenderSettings::SetSkyGradient(
        Color::FromBytes(28, 36, 58), Color::FromBytes(70, 84, 120), Color::FromBytes(20, 22, 30));
    engine::RenderSettings::SetAmbientSkyColor(Color::FromBytes(150, 160, 190));
    engine::RenderSettings::SetAmbientGroundColor(Color::FromBytes(60, 55, 60));
    engine::RenderSettings::SetFog(false);

    GameObject* key = GameObject::Create("key light");
    key->transform()->SetRotation(Quaternion::Euler(40, -50, 0));
    key->AddComponent<engine::Light>()->intensity = 1.2f;

    // A round stage with a glowing rim, on a dark floor, in front of a back wall.
    auto mat = [](Color c) { return std::make_shared<engine::Material>(c); };
    GameObject* floor = GameObject::Create("showroom floor");
    floor->transform()->SetPosition({0, -0.05f, 0});
    floor->AddComponent<engine::MeshRenderer>(mb::Plane({60, 60}),
                                              mat(Color::FromBytes(36, 38, 46)));
    GameObject* wall = GameObject::Create("showroom wall");
    // The camera stands at negative x and looks towards positive x, so the wall closes the view
    // behind the bike. It is 0.5 thick, which puts its near face at 9 - 0.25 = 8.75.
    wall->transform()->SetPosition({9, 6, 0});
    wall->AddComponent<engine::MeshRenderer>(mb::Box({0.5f, 14, 60}),
                                             mat(Color::FromBytes(44, 52, 74)));
    // Glowing strips along the wall and a row of tyre stacks, so the stage reads as a showroom.
    auto glow = [&](Color c, float strength) {
        // The base colour is only 0.4 of the glow colour, and the rest of the brightness comes
        // from the emission. Each call makes a new material, so one glowing object can be animated
        // without changing the others.
        auto m = mat(c * 0.4f);
        m->SetColor("_EmissionColor", c * strength);
        m->EnableKeyword("_EMISSION");
        return m;
    };
    const Color stripes[] = {pal::orange, pal::blue};
    for (int i = 0; i < 2; ++i) {
        GameObject* strip = GameObject::Create("wall light");
        // The strips hang at heights 1.5 and 2.1. They are 0.1 thick and centred at x 8.7, so
        // their backs meet the wall's face at 8.75.
        strip->transform()->SetPosition({8.7f, 1.5f + 0.6f * static_cast<float>(i), 0});
        strip->AddComponent<engine::MeshRenderer>(mb::Box({0.1f, 0.12f, 60}),
                                                  glow(stripes[i], 0.9f));
    }
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 3) continue;  // none right behind the bike
        // The stacks stand at z -9, -5.4, 5.4 and 9. The skipped indices 2 and 3 would be at -1.8
        // and 1.8, inside the width of the stage.
        const float z = -9.0f + 3.6f * static_cast<float>(i);
        for (int h = 0; h < 3; ++h) {
            GameObject* tyre = GameObject::Create("tyre");
            // Tyres are 0.34 thick and 0.38 apart, at heights 0.2, 0.58 and 0.96, which leaves a
            // thin gap that keeps them readable as separate tyres.
            tyre->transform()->SetPosition({7.4f, 0.2f + 0.38f * static_cast<float>(h), z});
            tyre->AddComponent<engine::MeshRenderer>(mb::Cylinder(0.62f, 0.34f, 18),
                                                     mat(Color::FromBytes(28, 28, 32)));
        }
    }
    GameObject* rim = GameObject::Create("stage rim");
    rim->transform()->SetPosition({0, 0.05f, 0});
    // Kept in a variable because both the renderer and the breathing component below need this
    // same material.
    auto rimGlow = glow(pal::orange, 0.6f);
    // The rim's radius of 3.3 against the stage's 3.1 leaves a ring 0.2 wide visible around the
    // stage.
    rim->AddComponent<engine::MeshRenderer>(mb::Cylinder(3.3f, 0.12f, 40), rimGlow);
    // A faint breathing of the rim's glow.
    auto* breathing = rim->AddComponent<CustomizeMaterialsSpace>();
    breathing->spaceMaterials = {rimGlow};
    breathing->isEmision = true;
    breathing->color = pal::orange;
    // The minimum and the current value both equal the strength of 0.6 given to glow above, so the
    // animation starts from the brightness the rim already has. Change the three together.
    breathing->minEmissionValue = 0.6f;
    breathing->currentValue = 0.6f;
    GameObject* stage = GameObject::Create("stage");
    stage->transform()->SetPosition({0, 0.12f, 0});
    stage->AddComponent<engine::MeshRenderer>(mb::Cylinder(3.1f, 0.2f, 40),
                                              mat(Color::FromBytes(70, 74, 86)));
    // Only the stage turns; the rim is a separate object and stands still. The bikes are built
    // under the stage's transform, so they turn with it.
    stage->AddComponent<Turntable>();

    *bikes = BuildShowroomBikes(stage->transform());

    // The camera's poses: the menu (bike on the right of the screen, clear of the buttons), the
    // garage (closer, the bike centred) and the rider tab (on the rider's height).
    auto controller = std::make_shared<engine::AnimatorController>("menu camera");
    // The transitions below refer to these parameters by text, so the spelling, including
    // "charcterselected", must match there and in any code that sets them. `ismenu` starts true,
    // which makes the menu pose the one wanted at the start.
    controller->AddBool("garageselected");
    controller->AddBool("charcterselected");
    controller->AddBool("ismenu", true);
    // A pose is a clip with two equal keys, so it holds the camera still. The movement the player
    // sees comes from the 0.6 second blend between two such clips. The empty path addresses the
    // object that carries the animator.
    auto pose = [&](const char* name, Vector3 pos, Vector3 euler) {
        auto clip = std::make_shared<engine::AnimationClip>(name, engine::WrapMode::ClampForever);
        clip->SetLocalPosition("", {{0, pos}, {1, pos}});
        clip->SetLocalEulerAngles("", {{0, euler}, {1, euler}});
        controller->AddState(name, clip);
    };
    pose("Menu", {-5.8f, 1.9f, 2.2f}, {6, 100, 0});
    pose("Garage", {-6.4f, 2.7f, 0.0f}, {8, 90, 0});
    pose("Character", {-4.6f, 2.3f, -0.6f}, {3, 84, 0});
    // Transitions from any state let each pose be reached directly from the others. Each tests one
    // flag only, so code that sets a flag has to clear the previous one, or two transitions match
    // at once.
    controller->AddAnyStateTransition("Garage")
        .When(engine::AnimatorConditionMode::If, "garageselected")
        .Duration(0.6f);
    controller->AddAnyStateTransition("Character")
        .When(engine::AnimatorConditionMode::If, "charcterselected")
        .Duration(0.6f);
    controller->AddAnyStateTransition("Menu")
        .When(engine::AnimatorConditionMode::If, "ismenu")
        .Duration(0.6f);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The same position and angles as the "Menu" pose above, so the camera does not jump when the
    // animator takes over. Change both together.
    cam->transform()->SetPosition({-5.8f, 1.9f, 2.2f});
    cam->transform()->SetRotation(Quaternion::Euler(6, 100, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    camera->farClipPlane = 200;
    return cam->AddComponent<engine::Animator>(controller);
}

// ---- the top bar ----

GameObject* BuildTopBar(Menu& m, UIViews* quit, UIViews* settingsView, UIViews* freeCashView) {
    // The bar is not made with AddView: it goes into `_topBar` and stays out of the list of views.
    // BuildMenuScene finds "TopBar" and its child "Cash" by name to wire the betting view, so
    // renaming either would leave that view without its cash display.
    GameObject* bar = mw::Screen(m.root, "TopBar");
    auto* view = bar->AddComponent<MenuPanelView>();
    m.views->_topBar = view;
    engine::UiImage* strip =
        uf::CreateImage(bar->transform(), "Strip", Color::white(),
                        engine::ui_sprites::Gradient(Color(0, 0, 0, 0.0f), Color(0, 0, 0, 0.55f)));
    strip->raycastTarget = false;
    // Anchored to both top corners with an offset of -110, so it spans any screen width and is 110
    // units high. Here the gradient is clear at the bottom and dark at the top.
    uf::RectOf(strip->gameObject())->SetAnchors({0, 1}, {1, 1}, {0, -110}, {0, 0});

    Button* back = mw::IconButton(bar->transform(), "Back", UiIcon::ArrowLeft, pal::blue, {0, 1},
                                  {24, -16}, 76);
    mw::OnClick(back, [m, quit] { m.buttons->NextViewToEnablePop(quit); });

    // Cash: a pill with the coin, the balance and a "+" for free cash.
    engine::UiImage* pill = uf::CreatePanel(bar->transform(), "Cash", Color(0, 0, 0, 0.55f), 30);
    // The settings button takes the space from 24 to 100 units off the right edge, so the pill
    // begins at 120 and leaves a gap of 20.
    uf::RectOf(pill->gameObject())->Place({1, 1}, {-120, -22}, {260, 62});
    pill->raycastTarget = false;
    engine::UiImage* coin =
        uf::CreateImage(pill->transform(), "Coin", Color::white(), menu_art::Coin());
    coin->raycastTarget = false;
    uf::RectOf(coin->gameObject())->Place({0, 0.5f}, {8, 0}, {48, 48});
    engine::Text* amount =
        mw::Label(pill->transform(), "Amount", "0", 34, {0, 0.5f}, {64, 0}, {130, 56});
    amount->alignment = engine::TextAnchor::MiddleLeft;
    // The component sits on the pill itself because BuildMenuScene fetches it from the object
    // named "Cash".
    auto* cash = pill->gameObject()->AddComponent<CashManagerScript>();
    cash->topbarCashText = amount;
    Button* freeCash = mw::IconButton(pill->transform(), "FreeCash", UiIcon::ArrowUp, pal::green,
                                      {1, 0.5f}, {-5, 0}, 52);
    Button* settings = mw::IconButton(bar->transform(), "Settings", UiIcon::Settings,
                                      Color::FromBytes(90, 100, 120), {1, 1}, {-24, -16}, 76);
    m.Push(settings, settingsView);
    m.Push(freeCash, freeCashView);
    // The extras manager gets both objects, so it must have been added to the managers before the
    // top bar is built.
    m.extras->settingButton = settings->gameObject();
    m.extras->cashButton = freeCash->gameObject();
    // The daily-reward view needs this button, which is why the bar has to be built before that
    // view is filled.
    return back->gameObject();
}

// ---- views ----

struct Views {
    // Held as the common base type; code that needs more casts back to the concrete view. Handlers
    // copy the whole struct, so it must be complete before BuildHome makes them.
    UIViews *home, *garage, *daily, *freeCash, *settings, *modes, *environments, *levels, *search,
        *loading, *quit;
};

// Tiles are anchored bottom left and are 92 high. The home view places them at y 40, 144, 248 and
// 352, a step of 104 that leaves 12 units between them.
Button* HomeTile(Transform* parent, const std::string& name, const std::string& label, UiIcon icon,
                 Color color, Vector2 pos) {
    Button* b = mw::BigButton(parent, name, label, color, {0, 0}, pos, {260, 92}, 30,
                              engine::ui_sprites::Icon(icon));
    return b;
}

// Besides drawing the home view, this leaves its buttons in the view component and the garage
// button in the button manager. BuildMenuScene reads them back later for the daily reward, the
// navigator and the mode manager.
void BuildHome(Menu& m, const Views& v, UIViews* home) {
    Transform* t = home->transform();
    // Null if the view is of another type. The buttons still work then, but the block at the end
    // that stores them in the view is skipped.
    auto* main = dynamic_cast<NewUIManagerMainMenu*>(home);
    // The logo, top left.
    engine::UiImage* mark = uf::CreateImage(t, "LogoMark", pal::orange, menu_art::BikeMark());
    mark->raycastTarget = false;
    mark->preserveAspect = true;
    uf::RectOf(mark->gameObject())->Place({0, 1}, {40, -120}, {150, 94});
    mw::Label(t, "Title", "STUNT BIKE", 76, {0, 1}, {200, -112}, {620, 90})->alignment =
        engine::TextAnchor::MiddleLeft;
    mw::Label(t, "Tagline", "FLIP IT. RIDE IT. OWN IT.", 26, {0, 1}, {206, -196}, {620, 40},
              pal::gold)
        ->alignment = engine::TextAnchor::MiddleLeft;

    // The side tiles, then the big play button under the bike.
    Button* garage = HomeTile(t, "Garage", "GARAGE", UiIcon::Settings, pal::blue, {40, 352});
    // Uses BigButton directly because its picture is a drawn sprite, while HomeTile accepts only a
    // built-in icon. Size and font match the other tiles.
    Button* rider = mw::BigButton(t, "Rider", "RIDER", pal::purple, {0, 0}, {40, 248}, {260, 92},
                                  30, menu_art::Helmet());
    Button* daily = HomeTile(t, "DailyReward", "DAILY", UiIcon::Star,
                             Color::FromBytes(232, 150, 20), {40, 144});
    Button* free = HomeTile(t, "FreeCashOffer", "FREE CASH", UiIcon::Play, pal::green, {40, 40});
    Button* quit = mw::IconButton(t, "Quit", UiIcon::Cross, pal::red, {1, 0}, {-40, 40}, 76);
    Button* play = mw::BigButton(t, "Play", "PLAY", pal::orange, {1, 0}, {-140, 40}, {380, 130}, 64,
                                 engine::ui_sprites::Icon(UiIcon::Play));
    play->transform()->SetAsLastSibling();

    // Pulses until pressed once.
    auto pulse = std::make_shared<engine::AnimatorController>("play pulse");
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", engine::WrapMode::Loop);
    // The scale rises to 1.07 at 0.6 seconds and is back at 1 at 1.2. First and last keys are
    // equal, so the loop has no visible seam.
    clip->SetLocalScale("", {{0, {1, 1, 1}}, {0.6f, {1.07f, 1.07f, 1}}, {1.2f, {1, 1, 1}}});
    pulse->AddState("Pulse", clip);
    auto* anim = play->gameObject()->AddComponent<engine::Animator>(pulse);
    auto* highlight = play->gameObject()->AddComponent<PlayBtnHighlight>();
    highlight->pulse = anim;
    // The first press is recorded and the pulse stopped before the manager is asked to move on.
    // Both captured components sit on the play button itself, so they last as long as its handler
    // can be called.
    mw::OnClick(play, [highlight, anim, m] {
        highlight->SetFirstTimePlay();
        anim->SetEnabled(false);
        m.buttons->MainMenuPlayButtonManager();
    });

    // The view is pushed first and the garage switched on for bikes second; the rider tile keeps
    // the same order with its own second call.
    mw::OnClick(garage, [m, v] {
        m.buttons->NextViewToEnablePush(v.garage);
        m.extras->EnableBikeGarageOnPlay();
    });
    // The rider tile opens the garage on its rider tab.
    mw::OnClick(rider, [m, v] {
        m.buttons->NextViewToEnablePush(v.garage);
        // Looked up at the click, not at build time, because the garage is built after the home
        // view. If there is no instance, the garage still opens but its tab is not changed.
        if (NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get())
            g->BikerFunction();
    });
    // The calendar's own opener (it marks the claimed days) is wired once it is built.
    m.Push(free, v.freeCash);
    m.Push(quit, v.quit);
    // Read again at the end of BuildMenuScene as the first of the two buttons that lead back to
    // the mode selection.
    m.buttons->garageButton = garage;
    if (main) {
        main->_playButton = play;
        main->_garageButton = garage;
        main->_dailyRewardButton = daily;
        main->_freeCashButton = free;
        main->_quitButton = quit;
    }
}

// Shows its lock badge while the mode it stands for is locked (a video can open it meanwhile).
class ModeLockBadge : public engine::Behaviour {
  public:
    // A zero-based index into the saved modes. BuildModes sets it to 1 for multiplayer and 2 for
    // challenge, one less than the number those cards pass to the mode manager.
    int mode = 0;
    engine::Ref<GameObject> badge;
    // Runs on the card and not on the badge, because the badge is the object being switched off
    // and could not bring itself back. Checking each frame lets the badge follow an unlock that
    // happens while the view is open.
    void Update() override {
        const PrefrencesManager& r = PrefrencesManager::Shared();
        // Only the value 1 counts as unlocked. A mode beyond the end of the saved list counts as
        // not locked, so it shows no badge and the list is not read out of range.
        const bool locked = mode < static_cast<int>(r.mode.size()) &&
                            r.mode[static_cast<std::size_t>(mode)].modeUnlocked != 1;
        // Acts only when the badge's state differs from the wanted one, so SetActive is not
        // repeated every frame. The reference is checked first in case the badge is gone.
        if (GameObject* b = badge.get(); b && b->activeSelf() != locked) b->SetActive(locked);
    }
};

// A tall card: a picture on top, a title and a line under it.
Button* Card(Transform* parent, const std::string& name, const std::string& title,
             const std::string& line, Color color, std::shared_ptr<engine::Sprite> picture,
             Vector2 pos, Vector2 size) {
    // The button's own label stays empty because the title and line below are separate texts. The
    // child names matter: BuildModes looks up "Picture" and LockBadge looks up "Line".
    Button* b = mw::BigButton(parent, name, "", color, {0.5f, 0.5f}, pos, size);
    Transform* t = b->transform();
    engine::UiImage* pic = uf::CreateImage(t, "Picture", Color::white(), std::move(picture));
    pic->raycastTarget = false;
    // The picture fills the card from 42% of its height to the top, inset by 12. LockBadge repeats
    // these numbers to cover it exactly, so change both together.
    uf::RectOf(pic->gameObject())->SetAnchors({0, 0.42f}, {1, 1}, {12, 0}, {-12, -12});
    mw::Label(t, "Title", title, 34, {0.5f, 0}, {0, size.y * 0.24f}, {size.x - 20, 50});
    engine::Text* sub = mw::Label(t, "Line", line, 20, {0.5f, 0}, {0, size.y * 0.1f},
                                  {size.x - 24, 40}, Color(1, 1, 1, 0.85f));
    sub->fontStyle = engine::FontStyle::Normal;
    return b;
}

// A lock over a card's picture, with the way to open it in place of the card's line.
GameObject* LockBadge(Transform* card, const std::string& text, bool replacesLine = true) {
    engine::UiImage* dim = uf::CreatePanel(card, "LockBadge", Color(0.05f, 0.05f, 0.08f, 0.5f), 16);
    // The dimming panel lets clicks through, so they reach the card below, where the unlock
    // handler is.
    dim->raycastTarget = false;
    uf::RectOf(dim->gameObject())->SetAnchors({0, 0.42f}, {1, 1}, {12, 0}, {-12, -12});
    engine::UiImage* lock = uf::CreateImage(dim->transform(), "Lock", Color::white(),
                                            engine::ui_sprites::Icon(UiIcon::Lock));
    lock->raycastTarget = false;
    lock->preserveAspect = true;
    uf::RectOf(lock->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {96, 96});
    if (Transform* line = card->Find("Line"); line && replacesLine)
        line->gameObject()->SetActive(false);
    // Hangs below the dimmed area, into the card's text part: on a card 380 high that area starts
    // at 0.42 * 380 = 159.6, so the text sits about 10 units above the card's bottom edge. As a
    // child of the badge it comes and goes with it.
    mw::Label(dim->transform(), "Why", text, 22, {0.5f, 0}, {0, -150}, {240, 36}, pal::gold);
    // ModeLockBadge switches this object on and off. The environment cards ignore it, since there
    // the whole locked card is switched.
    return dim->gameObject();
}

// Needs only the mode manager from `m`. What a click leads to, including whether a locked mode
// opens, is decided there and not in the cards.
void BuildModes(Menu& m, UIViews* view) {
    Transform* t = view->transform();
    Backdrop(t, engine::ui_sprites::Gradient(Color::FromBytes(20, 26, 44),
                                             Color::FromBytes(60, 80, 130)));
    mw::Heading(t, "CHOOSE A MODE");
    struct Mode {
        const char* name;
        const char* title;
        const char* line;
        Color color;
        UiIcon icon;
    };
    const Mode modes[] = {
        {"Easy", "EASY", "Relaxed rides, extra nitro", pal::green, UiIcon::Star},
        {"Multiplayer", "MULTIPLAYER", "Race two rivals", pal::blue, UiIcon::Play},
        {"Challenge", "CHALLENGE", "No help. Pure skill.", pal::red, UiIcon::Flame},
        {"OnlineBet", "ONLINE BET", "Bet your cash, 1 vs 1", pal::purple, UiIcon::Restart},
    };
    // Cards are 270 wide at x -450, -150, 150 and 450, which leaves 30 between neighbours.
    for (int i = 0; i < 4; ++i) {
        const Mode& md = modes[i];
        auto icon = engine::ui_sprites::Icon(md.icon);
        Button* b = Card(t, md.name, md.title, md.line, md.color, icon,
                         {-450.0f + 300.0f * static_cast<float>(i), -40}, {270, 380});
        // The cards show small icons here, not scenery, so the picture gets wider margins and
        // keeps its proportions instead of being stretched over the card's upper part.
        if (engine::Transform* pic = b->transform()->Find("Picture"))
            if (auto* img = pic->gameObject()->GetComponent<engine::UiImage>()) {
                img->preserveAspect = true;
                uf::RectOf(pic->gameObject())->SetAnchors({0, 0.45f}, {1, 1}, {60, 20}, {-60, -40});
            }
        NewModeManager* modesMgr = m.modes;
        // The first three cards pass their one-based number to the mode manager; the fourth has
        // its own entry point. "Easy", at index 0, gets no badge, so it never appears locked.
        if (i < 3) {
            const int mode = i + 1;
            mw::OnClick(b, [modesMgr, mode] { modesMgr->CheckDifferentModeEnabling(mode); });
            if (i > 0) {
                auto* lock = b->gameObject()->AddComponent<ModeLockBadge>();
                // The zero-based index is right here, unlike `mode` above: it selects the entry in
                // the saved modes, while the click handler passes i + 1.
                lock->mode = i;
                // The badge comes and goes with the lock, so the card keeps its line.
                lock->badge = LockBadge(b->transform(), "", false);
            }
        } else {
            mw::OnClick(b, [modesMgr] { modesMgr->OnlineBetSystem(); });
            // A "hot deal" ribbon while the view starts; the card opens when it has.
            engine::UiImage* ribbon = uf::CreatePanel(b->transform(), "HotDeal", pal::red, 12);
            ribbon->raycastTarget = false;
            uf::RectOf(ribbon->gameObject())->Place({0.5f, 1}, {0, 18}, {180, 40});
            mw::Label(ribbon->transform(), "Text", "HOT DEAL", 24, {0.5f, 0.5f}, {0, 0}, {170, 36});
            // MultiPlayerMode below gets both the button and the ribbon, because the card has to
            // become clickable as the ribbon goes.
            b->interactable = false;
            auto* card = b->gameObject()->AddComponent<MultiPlayerMode>();
            card->btn = b;
            card->hotDealOff = ribbon->gameObject();
        }
    }
}

// All cards except the desert's are built twice at the same spot: an open one, and a grey one
// above it that offers the unlock. The mode manager receives references to both kinds so that it
// can choose between them.
void BuildEnvironments(Menu& m, UIViews* view) {
    Transform* t = view->transform();
    Backdrop(t, engine::ui_sprites::Gradient(Color::FromBytes(20, 26, 44),
                                             Color::FromBytes(60, 80, 130)));
    engine::Text* heading = mw::Heading(t, "EASY MODE");
    // The text is only a starting value; the mode manager holds the heading and can rename it for
    // the chosen mode.
    m.modes->modeTxt = heading;
    mw::Label(t, "Hint", "CHOOSE WHERE TO RIDE", 26, {0.5f, 1}, {0, -150}, {900, 40}, pal::gold);
    struct Env {
        const char* name;
        const char* title;
        const char* line;
        Color color;
    };
    const Env envs[] = {
        {"Desert", "SAHARA DESERT", "20 levels", pal::orange},
        {"Lava", "VOLCANIC LAVA", "10 levels", pal::red},
        {"Snow", "ATLANTIC SNOW", "10 levels", pal::blue},
        {"City", "NIGHT CITY", "2 levels", pal::purple},
    };
    NewModeManager* mm = m.modes;
    for (int i = 0; i < 4; ++i) {
        const Vector2 pos{-450.0f + 300.0f * static_cast<float>(i), -60};
        Button* open = Card(t, envs[i].name, envs[i].title, envs[i].line, envs[i].color,
                            menu_art::EnvironmentBackdrop(i), pos, {270, 380});
        // Two numberings meet here: riding takes a one-based environment (desert 1, city 4), while
        // UnlockEnv and the backdrops take the zero-based index (lava 1, snow 2, city 3).
        const int env = i + 1;
        mw::OnClick(open, [mm, env] { mm->ModeSelectedWithEnvironment(env); });
        // The desert has no locked twin and can be ridden from the start.
        if (i == 0) continue;
        // Created after the open card and in the same place, so while active it covers that card
        // and takes its clicks.
        Button* locked = Card(t, std::string(envs[i].name) + " Locked", envs[i].title, envs[i].line,
                              pal::locked, menu_art::EnvironmentBackdrop(i), pos, {270, 380});
        // Index 3, the city, opens by finishing levels; lava and snow open by watching an ad.
        LockBadge(locked->transform(), i == 3 ? "FINISH 10 LEVELS" : "WATCH AD TO UNLOCK");
        mw::OnClick(locked, [mm, i] { mm->UnlockEnv(i); });
        if (i == 1) {
            mm->lavaGrayButton = locked->gameObject();
            mm->lavaNormalButton = open->gameObject();
            mm->lavaEnvButton = open;
        } else if (i == 2) {
            mm->snowGrayButton = locked->gameObject();
            mm->snowNormalButton = open->gameObject();
            mm->snowEnvButton = open;
        } else {
            // The city hands over only the grey card and the open button. The open card lies below
            // the grey one, so hiding the grey one is enough to reveal it.
            mm->cityGrayButton = locked->gameObject();
            mm->cityEnvButton = open;
        }
    }
}

// One look of one level button, placed in its page's grid.
GameObject* LevelLook(Transform* container, int level, int look, LevelSelectionManager* mgr) {
    // `level` counts from 0 across both pages and the label shows it plus one. Level 13 is slot 3,
    // the fourth place of the upper row at x 210, y 55; level 7 is slot 7, the middle of the lower
    // row at x 0, y -165.
    const int slot = level % kLevelsPerPage;
    const Vector2 pos{-420.0f + 210.0f * static_cast<float>(slot % 5), slot < 5 ? 55.0f : -165.0f};
    const std::string name = "Level " + std::to_string(level + 1);
    const std::string number = std::to_string(level + 1);
    // Look 0 is locked, 1 open and 2 the next to play, the order BuildLevels uses too. This branch
    // returns a plain panel with no click handler, so a locked level cannot be started from here.
    if (look == 0) {  // locked: not a button
        engine::UiImage* img = uf::CreatePanel(container, name, pal::locked, 22);
        uf::RectOf(img->gameObject())->Place({0.5f, 0.5f}, pos, {170, 170});
        engine::UiImage* lock = uf::CreateImage(img->transform(), "Lock", Color(1, 1, 1, 0.85f),
                                                engine::ui_sprites::Icon(UiIcon::Lock));
        lock->preserveAspect = true;
        lock->raycastTarget = false;
        uf::RectOf(lock->gameObject())->Place({0.5f, 0.5f}, {0, 14}, {74, 74});
        mw::Label(img->transform(), "Number", number, 28, {0.5f, 0}, {0, 24}, {150, 36},
                  Color(1, 1, 1, 0.7f));
        return img->gameObject();
    }
    const Color color = look == 1 ? pal::blue : pal::orange;
    Button* b = mw::BigButton(container, name, "", color, {0.5f, 0.5f}, pos, {170, 170});
    // Passes the zero-based level, not the number printed on the button.
    mw::OnClick(b, [mgr, level] { mgr->SelectionLevelNumber(level); });
    if (look == 1) {
        // The first child holds the earned stars, so nothing may draw before it but the
        // button itself: the face is the button's own image and the lip a strip drawn last.
        auto* root = b->GetComponent<engine::UiImage>();
        root->color = color;
        // The button's target moves to the root image because the "Face" child is destroyed on the
        // next line; without this the button could be left pointing at a destroyed graphic.
        b->targetGraphic = root;
        if (Transform* face = b->transform()->Find("Face")) engine::Destroy(face->gameObject());
        engine::UiImage* lip =
            uf::CreatePanel(b->transform(), "Lip", color * Color(0.58f, 0.58f, 0.58f, 1), 10);
        lip->raycastTarget = false;
        uf::RectOf(lip->gameObject())->SetAnchors({0, 0}, {1, 0}, {4, -9}, {-4, 6});
        engine::UiImage* slots =
            uf::CreateImage(b->transform(), "Stars", Color::white(), menu_art::StarSlots());
        slots->raycastTarget = false;
        uf::RectOf(slots->gameObject())->Place({0.5f, 0}, {0, 20}, {138, 46});
        // The slots are created after the lip, so they have to be moved to the front of the
        // children to be the first child.
        slots->transform()->SetAsFirstSibling();
        for (int s = 0; s < 3; ++s) {
            engine::UiImage* star =
                uf::CreateImage(slots->transform(), "Star " + std::to_string(s + 1), pal::gold,
                                engine::ui_sprites::Icon(UiIcon::Star));
            star->raycastTarget = false;
            star->preserveAspect = true;
            engine::RectTransform* r = uf::RectOf(star->gameObject());
            // The centres fall at 1/6, 1/2 and 5/6 of the strip. On a width of 138 that is 23, 69
            // and 115, so stars 44 wide fit with 2 units between them.
            r->Place({(0.5f + s) / 3.0f, 0.5f}, {0, 0}, {44, 44});
            r->pivot = {0.5f, 0.5f};  // centred on its slot
            // Each star starts hidden, so a level without earned stars shows just the empty slots.
            star->gameObject()->SetActive(false);
        }
        mw::Label(b->transform(), "Number", number, 64, {0.5f, 0.5f}, {0, 22}, {150, 80});
    } else {
        mw::Label(b->transform(), "Number", number, 60, {0.5f, 0.5f}, {0, 26}, {150, 76});
        mw::Label(b->transform(), "Go", "PLAY", 26, {0.5f, 0}, {0, 22}, {150, 36}, pal::gold);
        // Only the next level breathes. The component scales the whole button, number and lip
        // included.
        b->gameObject()->AddComponent<Breathe>();
    }
    return b->gameObject();
}

// Builds each level in all three looks, at the same grid position, and gives them to the level
// manager. Showing progress is then a matter of switching ready-made objects on and off, with
// nothing rebuilt.
void BuildLevels(Menu& m, UIViews* view, const Views& v) {
    Transform* t = view->transform();
    LevelSelectionManager* mgr = m.levels;
    engine::UiImage* backdrop = Backdrop(t, menu_art::EnvironmentBackdrop(0));
    engine::UiImage* thumb =
        uf::CreateImage(t, "Thumbnail", Color::white(), menu_art::EnvironmentBackdrop(0));
    thumb->raycastTarget = false;
    uf::RectOf(thumb->gameObject())->Place({0.5f, 1}, {-330, -96}, {112, 63});
    // Both images go to the mode manager along with the four pictures below, so backdrop and
    // thumbnail can follow the chosen environment. The desert is just the picture they start with.
    m.modes->backGroundImage = {backdrop, thumb};
    m.modes->desertbackGround = menu_art::EnvironmentBackdrop(0);
    m.modes->lavabackGround = menu_art::EnvironmentBackdrop(1);
    m.modes->snowbackGround = menu_art::EnvironmentBackdrop(2);
    m.modes->cityBackGround = menu_art::EnvironmentBackdrop(3);
    // Starts empty: the component added to the heading is given the text to fill in.
    engine::Text* heading = mw::Heading(t, "");
    auto* topText = heading->gameObject()->AddComponent<TopBarTextmanagerMainMenu>();
    topText->menuText = heading;

    // The position in this array is the look number that LevelLook expects and the column in the
    // slot table below. All three have to keep the same order.
    const char* looks[] = {"Locked", "Open", "Next"};
    for (int page = 0; page < 2; ++page) {
        for (int look = 0; look < 3; ++look) {
            GameObject* c =
                mw::Screen(t, std::string(looks[look]) + (page == 0 ? "First" : "Remaining"));
            // Page 0 covers levels 0 to 9 and page 1 levels 10 to 19.
            for (int i = page * kLevelsPerPage; i < (page + 1) * kLevelsPerPage; ++i) {
                GameObject* b = LevelLook(c->transform(), i, look, mgr);
                // Each look has its own list. Because pages and levels are visited in rising
                // order, entry n of each list is level n, the same number its click handler passes
                // on.
                auto& list = look == 0
                                 ? mgr->lockedButtons
                                 : (look == 1 ? mgr->unlockedButtons : mgr->aboutToPlayButtons);
                list.emplace_back(b);
            }
            // Rows are pages and columns are looks. Note the naming: the "Next" look goes into the
            // playedLevel fields.
            engine::Ref<GameObject>* slot[2][3] = {
                {&mgr->lockedLevelFirst, &mgr->unLockedLevelFirst, &mgr->playedLevelFirst},
                {&mgr->lockedLevelRemaining, &mgr->unLockedLevelRemaining,
                 &mgr->playedLevelRemaining}};
            *slot[page][look] = c;
        }
    }
    Button* right =
        mw::IconButton(t, "NextPage", UiIcon::ArrowRight, pal::orange, {1, 0.5f}, {-30, -60}, 96);
    Button* left =
        mw::IconButton(t, "PrevPage", UiIcon::ArrowLeft, pal::orange, {0, 0.5f}, {30, -60}, 96);
    // Both arrows call one method; true means towards the later page.
    mw::OnClick(right, [mgr] { mgr->IsRightLevelButtonClicked(true); });
    mw::OnClick(left, [mgr] { mgr->IsRightLevelButtonClicked(false); });
    mgr->rightButton = right->gameObject();
    mgr->leftButton = left->gameObject();
    m.modes->levelSelectionView = view;
    // The level manager only gets the loading view here. It already exists but is filled after
    // this function returns.
    mgr->loadingView = v.loading;
}

// ---- the plain views and pop-ups ----

GameObject* Notice(Transform* root, const std::string& name, const std::string& title,
                   const std::string& body) {
    Transform* panel = nullptr;
    // The pop-up hands back its inner panel through the last argument. Content goes into that
    // panel, while the returned outer object is the one to show and hide.
    GameObject* pop = mw::PopUp(root, name, {720, 380}, &panel);
    mw::Label(panel, "Title", title, 40, {0.5f, 1}, {0, -40}, {660, 60}, pal::gold);
    engine::Text* text = mw::Label(panel, "Body", body, 28, {0.5f, 0.5f}, {0, 10}, {640, 120});
    text->fontStyle = engine::FontStyle::Normal;
    text->wrap = true;
    Button* ok = mw::BigButton(panel, "OK", "OK", pal::green, {0.5f, 0}, {0, 40}, {240, 84});
    // OK only hides the notice, so the same object can be shown again. The button is part of the
    // pop-up, so the captured pointer lasts as long as the button can be pressed.
    mw::OnClick(ok, [pop] { pop->SetActive(false); });
    return pop;
}

}  // namespace

// The order of steps is the contract here. Managers come before views, views before their content,
// the garage before the free-cash view, the top bar before the daily reward, and the pop-ups
// before the list that names them. Each step uses pointers that an earlier one has set.
void BuildMenuScene() {
    // Filled by the showroom and passed on to the garage view, which works on the same bikes that
    // stand on the stage.
    std::vector<GameObject*> showroomBikes;
    engine::Animator* cameraAnim = BuildShowroom(&showroomBikes);
    engine::AudioSource* music = MenuMusic();

    Menu m;
    m.canvas = uf::CreateCanvas("Menu", 0);
    m.root = m.canvas->transform();
    // Built inactive: the managers wake once every reference they use is wired.
    GameObject* managers = GameObject::Create("Menu Managers");
    managers->SetActive(false);
    // The click source can be made at once although its object is inactive, and it must be, since
    // the managers below are given it.
    m.click = ClickSource(managers);
    // The managers first, so the views can be wired to them as they are built.
    m.views = managers->AddComponent<UIViewManagers>();
    m.buttons = managers->AddComponent<GenericButtonsManager>();
    m.buttons->source = m.click;
    m.buttons->playButtonSound = m.click;
    m.extras = managers->AddComponent<ExtraThingsManagerMenu>();
    m.extras->source = m.click;
    m.extras->cameraAnim = cameraAnim;
    m.modes = managers->AddComponent<NewModeManager>();
    m.modes->source = m.click;
    m.levels = managers->AddComponent<LevelSelectionManager>();
    m.levels->source = m.click;

    // Starts with each pointer null. The order of the AddView calls is also the order of the
    // children under the canvas root, so the quit panel, added last, can dim the views made before
    // it.
    Views v{};
    v.home = m.AddView<NewUIManagerMainMenu>("Home");
    v.garage = m.AddView<NewUIManagerGarage>("GarageView");
    v.daily = m.AddView<NewUIManagerDailyReward>("DailyRewardView");
    v.freeCash = m.AddView<NewUIManagerFreeCash>("FreeCashView");
    v.settings = m.AddView<NewUIManagerSettingMenu>("SettingsView");
    v.modes = m.AddView<MenuPanelView>("ModeSelection");
    v.environments = m.AddView<MenuPanelView>("EnvironmentSelection");
    v.levels = m.AddView<NewUIManagerLevelSelectionMenu>("LevelSelection");
    v.search = m.AddView<MenuPanelView>("OnlineBetView");
    v.loading = m.AddView<MenuPanelView>("Loading");
    v.quit = m.AddView<NewUIManagerQuitPanel>("QuitPanel");
    m.views->_startingView = v.home;
    // The mode selection view goes to both the button manager and the mode manager, since either
    // can lead to it.
    m.buttons->modeSelectionView = v.modes;
    m.buttons->quitPanelView = v.quit;
    m.modes->modeSelectionView = v.modes;
    m.modes->environmentSelection = v.environments;
    m.modes->multiplayerSettings = v.search;

    // From here on each view exists, so the handlers made in BuildHome can copy `v` with all its
    // pointers set.
    BuildHome(m, v, v.home);
    BuildModes(m, v.modes);
    BuildEnvironments(m, v.environments);
    BuildLevels(m, v.levels, v);

    // Must come before the free-cash view and the pop-up list, which both use its notEnoughCash
    // object, and before the StuntNowButton list, which uses its select button.
    GarageView garage =
        BuildGarageView(v.garage, managers, m.root, showroomBikes, m.click, v.modes);
    m.extras->bikesObject = garage.bikeTab;
    m.extras->characterObject = {garage.bikerTab, garage.outfitTab};
    BuildFreeCashView(v.freeCash, managers, m.click, v.garage, garage.notEnoughCash);
    // Its cash display is not known yet; `totalCash` is set further down, once the top bar exists.
    MultiplayerCoinsHandler* bets = BuildBetView(v.search, m.levels);

    // Loading: a bar that fills while the level is built.
    {
        Transform* t = v.loading->transform();
        Backdrop(t, engine::ui_sprites::Gradient(Color::FromBytes(12, 14, 22),
                                                 Color::FromBytes(40, 50, 80)));
        mw::Label(t, "Text", "LOADING...", 60, {0.5f, 0.5f}, {0, 40}, {800, 90});
        engine::UiImage* track = uf::CreatePanel(t, "Track", Color(1, 1, 1, 0.15f), 14);
        uf::RectOf(track->gameObject())->Place({0.5f, 0.5f}, {0, -50}, {700, 28});
    }
    // Quit: stay (back) or leave.
    {
        Transform* t = v.quit->transform();
        engine::UiImage* dim = uf::CreateImage(t, "Dim", Color(0, 0, 0, 0.62f));
        uf::RectOf(dim->gameObject())->Stretch();
        engine::UiImage* panel = uf::CreatePanel(t, "Panel", pal::panel, 26);
        uf::RectOf(panel->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {700, 360});
        mw::Label(panel->transform(), "Title", "LEAVING ALREADY?", 48, {0.5f, 1}, {0, -50},
                  {640, 70});
        Button* yes = mw::BigButton(panel->transform(), "Yes", "YES", pal::red, {0.5f, 0},
                                    {-150, 50}, {240, 96});
        Button* no = mw::BigButton(panel->transform(), "No", "NO", pal::green, {0.5f, 0}, {150, 50},
                                   {240, 96});
        GenericButtonsManager* g = m.buttons;
        mw::OnClick(yes, [g] { g->ApplicationQuitFunctioon(); });
        // "No" gets no click handler here. It is handed to the view as its `_playButton` instead,
        // so the quit view has to be a BackButtonView.
        dynamic_cast<BackButtonView*>(v.quit)->_playButton = no;
    }

    // Built after the views, so it draws over them, and before the pop-ups, which have to cover
    // it.
    GameObject* topBarBack = BuildTopBar(m, v.quit, v.settings, v.freeCash);
    // Looks the cash display up by the names BuildTopBar gives it. If either is not found,
    // `totalCash` is simply left unset.
    if (Transform* bar = m.root->Find("TopBar"))
        if (Transform* cash = bar->Find("Cash"))
            bets->totalCash = cash->gameObject()->GetComponent<CashManagerScript>();
    MM_DailyReward* reward = BuildDailyRewardView(v.daily, managers, topBarBack);
    // BuildHome left this tile without a handler because the calendar did not exist yet. The
    // button comes from the reference stored in the view there, so a missing one just means no
    // handler.
    if (auto* main = dynamic_cast<NewUIManagerMainMenu*>(v.home))
        if (Button* daily = main->_dailyRewardButton.get())
            mw::OnClick(daily, [reward] { reward->EnableDailyRewardPanel(); });
    BuildSettingsView(v.settings, m.click, music);

    // Pop-ups over everything, the top bar included.
    {
        Transform* panel = nullptr;
        GameObject* offer = mw::PopUp(m.root, "UnlockOffer", {760, 460}, &panel);
        // Created without a sprite, and the title below without text: one pop-up serves several
        // offers, and the mode manager holds the picture, the title and the set of images to use.
        engine::UiImage* pic = uf::CreateImage(panel, "Picture", Color::white());
        pic->raycastTarget = false;
        pic->preserveAspect = true;
        uf::RectOf(pic->gameObject())->Place({0.5f, 1}, {0, -40}, {300, 170});
        engine::Text* title =
            mw::Label(panel, "Title", "", 34, {0.5f, 0.5f}, {0, -40}, {700, 60}, pal::gold);
        Button* watch = mw::BigButton(panel, "Watch", "WATCH", pal::green, {0.5f, 0}, {0, 36},
                                      {320, 100}, 44, engine::ui_sprites::Icon(UiIcon::Play));
        Button* close =
            mw::IconButton(panel, "CloseOffer", UiIcon::Cross, pal::red, {1, 1}, {20, 20}, 70);
        NewModeManager* mm = m.modes;
        mw::OnClick(watch, [mm] { mm->RewardedVideoUnlock(); });
        mw::OnClick(close, [mm] { mm->OffRewardedPanel(); });
        mm->rewardedVideoForModeUnlocking = offer;
        mm->spriteImg = pic;
        mm->popUpTitleTxt = title;
        // In order: the icons of the multiplayer and challenge cards, then the lava and snow
        // pictures. The city has none because levels open it, not a video. Keep the order when
        // adding to the list.
        mm->popUpPanelImages = {engine::ui_sprites::Icon(UiIcon::Play),
                                engine::ui_sprites::Icon(UiIcon::Flame),
                                menu_art::EnvironmentBackdrop(1), menu_art::EnvironmentBackdrop(2)};
        mm->firstPlay10Levels =
            Notice(m.root, "CityNotice", "NIGHT CITY", "Finish 10 levels to open the city.");
        mm->notEnoughMemory = Notice(m.root, "MemoryNotice", "NOT ENOUGH MEMORY",
                                     "This device cannot download new places to ride.");
        m.levels->moreLevelComingSoon =
            Notice(m.root, "ComingSoon", "COMING SOON", "More levels are on their way.");
        // Has to run before `closeFirst` is filled below, because that list copies panel
        // references out of the level manager.
        BuildMultiplayerPanels(m.root, m.levels);
        // Takes the memory and coming-soon notices as arguments, so both have to be built first.
        DownloadDependenciesManagerMenu* downloads = BuildMenuDownloadPanel(
            m.root, managers, mm->notEnoughMemory.get(), m.levels->moreLevelComingSoon.get());
        GameObject* noVideo =
            Notice(m.root, "NoVideo", "NO VIDEO", "No video is available right now.");
        m.extras->noVideoAvailable = {noVideo};
        // The references are copied as they stand now, so each panel must already exist. A new
        // pop-up needs an entry here too if the button manager is to treat it like the others.
        m.buttons->closeFirst = {offer,
                                 mm->firstPlay10Levels,
                                 mm->notEnoughMemory,
                                 m.levels->moreLevelComingSoon,
                                 m.levels->multiplayerOnceTimerPanel,
                                 m.levels->multiplayerSearchingPanel,
                                 m.levels->onlineBetSystemPanel,
                                 noVideo,
                                 garage.notEnoughCash,
                                 downloads->downloadDependenciesPanel,
                                 downloads->noInternetConnection};
    }
    // The path back to the mode selection that result screens ask for: garage, then ride.
    m.modes->StuntNowButton = {m.buttons->garageButton, garage.select};

    // The managers wake here. Anything they need on waking has to be wired above this line; only
    // the navigator, which reads the finished buttons, is set up after it.
    managers->SetActive(true);
    auto* nav = GameObject::Create("Navigator")->AddComponent<engine::UiNavigator>();
    // Home starts on Play, the level selection on the next level to play.
    if (auto* main = dynamic_cast<NewUIManagerMainMenu*>(v.home))
        nav->preferred.emplace_back(main->_playButton.get());
    // The next-level button of each level is added, since which level comes next depends on
    // progress. They follow Play in rising level order, and empty references are skipped.
    for (const engine::Ref<GameObject>& next : m.levels->aboutToPlayButtons)
        if (GameObject* o = next.get()) nav->preferred.emplace_back(o->GetComponent<Button>());
    GenericButtonsManager* g = m.buttons;
    // Cancel is sent to the button manager's Back. The lambda holds the manager's pointer and not
    // `m`, which is gone once this function returns.
    nav->onCancel.AddListener([g] { g->Back(); });
}

}  // namespace game
