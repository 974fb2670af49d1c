/*
 * Builds the opening screen in code: sky colours, a camera, and one canvas holding a background, a
 * logo group and a loading group that starts hidden. Both groups are handed to the SplashManager
 * created last, since nothing here shows the loading group itself. Once that group is active, its
 * bar fills from elapsed time while EnableNewSceneAppOpen on the same object handles the change of
 * scene. The two share only the length of the delay, so the bar measures time, not loading work.
 */
#include "game/scenes/splash_scene.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/content/enable_new_scene_app_open.h"
#include "game/menus/splash_manager.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_widgets.h"

namespace game {
namespace {

namespace uf = engine::ui_factory;
namespace mw = menu_widgets;
using engine::Color;

// Fills its bar over the time the hand-over waits, so the wait reads as progress.
class LoadingBar : public engine::Behaviour {
  public:
    engine::Ref<engine::UiImage> fill;
    // Taken from the hand-over's own delay, so changing that constant keeps the bar in step. It is
    // a divisor in Update and must stay above zero.
    float seconds = EnableNewSceneAppOpen::kDelay;
    // Restarts the count each time the element is shown, so a second showing does not begin with a
    // full bar.
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += engine::Time::deltaTime();
        // The share of the wait that has passed, held at 1 if frames run on beyond it: with
        // seconds at 2, 0.5 s gives 0.25 and 3 s still gives 1.
        if (engine::UiImage* f = fill.get()) f->fillAmount = std::min(1.0f, t_ / seconds);
    }

  private:
    float t_ = 0;
};

}  // namespace

void BuildSplashScene() {
    engine::RenderSettings::SetSkyGradient(
        Color::FromBytes(14, 16, 26), Color::FromBytes(30, 36, 60), Color::FromBytes(10, 10, 16));
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();

    engine::Canvas* canvas = uf::CreateCanvas("Splash", 0);
    engine::Transform* root = canvas->transform();
    engine::UiImage* bg = uf::CreateImage(
        root, "Background", Color::white(),
        engine::ui_sprites::Gradient(Color::FromBytes(12, 14, 24), Color::FromBytes(44, 56, 96)));
    uf::RectOf(bg->gameObject())->Stretch();

    // The logo: the bike mark over the name.
    engine::GameObject* logo = mw::Screen(root, "SplashLogo");
    engine::UiImage* glow = uf::CreateImage(logo->transform(), "Glow", Color(1, 0.57f, 0.1f, 0.18f),
                                            engine::ui_sprites::Circle());
    uf::RectOf(glow->gameObject())->Place({0.5f, 0.5f}, {0, 80}, {520, 520});
    engine::UiImage* mark =
        uf::CreateImage(logo->transform(), "Mark", mw::palette::orange, menu_art::BikeMark());
    mark->preserveAspect = true;
    uf::RectOf(mark->gameObject())->Place({0.5f, 0.5f}, {0, 120}, {320, 200});
    mw::Label(logo->transform(), "Title", "STUNT BIKE", 120, {0.5f, 0.5f}, {0, -60}, {1100, 140});
    mw::Label(logo->transform(), "Tagline", "FLIP IT. RIDE IT. OWN IT.", 34, {0.5f, 0.5f},
              {0, -150}, {900, 50}, mw::palette::gold);

    // The loading element: it carries the hand-over, so showing it starts the next scene.
    engine::GameObject* loading = mw::Screen(root, "Loading");
    // Hidden before the bar and the hand-over are attached, so that neither starts counting while
    // the scene is being built.
    loading->SetActive(false);
    mw::Label(loading->transform(), "Text", "LOADING...", 54, {0.5f, 0}, {0, 150}, {800, 80});
    engine::UiImage* track =
        uf::CreatePanel(loading->transform(), "Track", Color(1, 1, 1, 0.15f), 14);
    uf::RectOf(track->gameObject())->Place({0.5f, 0}, {0, 100}, {700, 28});
    engine::UiImage* fill = uf::CreatePanel(track->transform(), "Fill", mw::palette::orange, 14);
    // fillAmount only cuts the image in Filled mode; it starts at 0 so the bar is empty before its
    // first update.
    fill->type = engine::UiImage::Type::Filled;
    fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fill->fillAmount = 0;
    uf::RectOf(fill->gameObject())->Stretch();
    loading->AddComponent<LoadingBar>()->fill = fill;
    loading->AddComponent<EnableNewSceneAppOpen>();

    auto* splash = engine::GameObject::Create("Splash Manager")->AddComponent<SplashManager>();
    splash->loading = loading;
    splash->splashLogo = logo;
}

}  // namespace game
