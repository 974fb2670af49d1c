/*
 * Builds the download screen in code, and a bare scene that shows that screen while an
 * environment's content is fetched. The panel builder creates each label, bar and button, stores
 * those the controller needs in public fields of the DependenciesManagerGameplay component on the
 * panel itself, and returns that component. The panel and its notices are left inactive, so a
 * caller acts through the returned controller, as the fetch scene does once everything is wired.
 */
#include "game/content/download_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/level/screen_look.h"

namespace game {

namespace uf = engine::ui_factory;
using engine::Color;

namespace {

// Returns the object rather than the text, because the controller's notice fields are switched on
// and off as objects. Notices made here share one spot over the percentage, so two shown at once
// would overlap.
engine::GameObject* Notice(engine::Transform* parent, const std::string& name,
                           const std::string& text, Color color) {
    engine::Text* t = look::Label(parent, name, text, 28, color);
    uf::RectOf(t->gameObject())->Place({0.5f, 0.5f}, {0, -40}, {600, 44});
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

}  // namespace

DependenciesManagerGameplay* BuildGameplayDownloadPanel(engine::Transform* parent,
                                                        bool withMenuButton) {
    engine::GameObject* download =
        look::Panel(parent, "Download", "DOWNLOADING", {640, 320}, look::kBlue);
    auto* dm = download->AddComponent<DependenciesManagerGameplay>();
    engine::Transform* p = download->transform();
    engine::Text* what = look::Label(p, "What", "NEW PLACES TO RIDE", 26, look::kGold);
    uf::RectOf(what->gameObject())->Place({0.5f, 0.5f}, {0, 62}, {600, 40});
    dm->placeText = what;

    // The bar runs from 0 to 1, so its value is a fraction, while the label below it speaks in
    // percent.
    engine::Slider* bar = uf::CreateSlider(p, "Progress", 0, 1);
    uf::RectOf(bar->gameObject())->Place({0.5f, 0.5f}, {0, 18}, {520, 30});
    bar->interactable = false;
    // A progress bar, not a control: no handle to drag.
    if (engine::Transform* handle = bar->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    engine::Text* percent = look::Label(p, "Percent", "0 %", 30);
    uf::RectOf(percent->gameObject())->Place({0.5f, 0.5f}, {0, -24}, {300, 40});
    dm->loadingSliderBar = bar;
    dm->loadingText = percent;

    dm->noInternetConnection = Notice(p, "NoInternet", "NO INTERNET CONNECTION", look::kRed);
    dm->notEnoughMemory = Notice(p, "NotEnoughMemory", "NOT ENOUGH MEMORY", look::kRed);

    // This container fills the panel, so the buttons anchored to its bottom edge sit at the
    // panel's bottom, and one SetActive shows or hides text and buttons together.
    engine::GameObject* failed = uf::CreateObject("DownloadFailed", p);
    uf::RectOf(failed)->Stretch();
    // In the percentage's place, which it hides.
    engine::Text* why = look::Label(failed->transform(), "Text", "DOWNLOAD FAILED", 28, look::kRed);
    uf::RectOf(why->gameObject())->Place({0.5f, 0.5f}, {0, -24}, {600, 40});
    // The click handler holds a Ref instead of the raw pointer: get() gives null once the
    // component is destroyed, and the click then does nothing.
    engine::Ref<DependenciesManagerGameplay> self(dm);
    engine::Button* retry =
        look::WideButton(failed->transform(), "Retry", "RETRY", look::kGreen, {200, 64}, 28);
    // With the menu button present the centres lie 230 apart, which leaves 30 between two buttons
    // 200 wide; alone, the retry button is centred.
    uf::RectOf(retry->gameObject())
        ->Place({0.5f, 0}, {withMenuButton ? -115.0f : 0.0f, 22}, {200, 64});
    retry->onClick.AddListener([self] {
        if (DependenciesManagerGameplay* d = self.get()) d->Retry();
    });
    if (withMenuButton) {
        engine::Button* menu =
            look::WideButton(failed->transform(), "Menu", "MENU", look::kOrange, {200, 64}, 28);
        uf::RectOf(menu->gameObject())->Place({0.5f, 0}, {115, 22}, {200, 64});
        // Build index 1 is the menu, the same number as kMenuScene elsewhere.
        menu->onClick.AddListener([] { engine::Scenes::LoadScene(1); });
    }
    failed->SetActive(false);
    dm->downloadFailed = failed;
    dm->downloadDependenciesPanel = download;
    download->SetActive(false);
    return dm;
}

void BuildContentFetchScene(int environment, int level) {
    engine::RenderSettings::SetFog(false);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::Canvas* canvas = uf::CreateCanvas("ContentFetch", 40);
    look::Veil(canvas->transform(), Color(0.05f, 0.06f, 0.1f, 1));
    DependenciesManagerGameplay* dm = BuildGameplayDownloadPanel(canvas->transform(), true);
    // Comes last, since the fetch needs the controller's fields already filled.
    dm->FetchForThisScene(environment, level);
}

}  // namespace game
