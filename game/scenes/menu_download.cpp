/*
 * Builds the menu's download pop-up and its offline notice, and wires both to a
 * DownloadDependenciesManagerMenu added to the managers object. The pop-up holds a progress bar, a
 * percentage and a cancel button, with a failure view layered over its lower part. Button clicks
 * call the component, and the component receives references to the widgets at the end. Everything
 * built here starts hidden.
 */
#include "game/scenes/menu_download.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/content/download_dependencies_manager_menu.h"
#include "game/scenes/menu_widgets.h"

namespace game {

namespace mw = menu_widgets;
namespace pal = menu_widgets::palette;
namespace uf = engine::ui_factory;

DownloadDependenciesManagerMenu* BuildMenuDownloadPanel(engine::Transform* root,
                                                        engine::GameObject* managers,
                                                        engine::GameObject* notEnoughMemory,
                                                        engine::GameObject* moreLevelComingSoon) {
    auto* dm = managers->AddComponent<DownloadDependenciesManagerMenu>();
    // The button callbacks hold this reference instead of the bare pointer and test it at each
    // click, so a click does nothing once it gives null.
    engine::Ref<DownloadDependenciesManagerMenu> self(dm);

    engine::Transform* panel = nullptr;
    engine::GameObject* pop = mw::PopUp(root, "DownloadPanel", {760, 460}, &panel);
    mw::Label(panel, "Title", "DOWNLOADING", 40, {0.5f, 1}, {0, -40}, {700, 60}, pal::gold);
    engine::Text* body = mw::Label(panel, "Body", "A new place to ride is on its way.", 28,
                                   {0.5f, 0.5f}, {0, 80}, {680, 50});
    body->fontStyle = engine::FontStyle::Normal;
    // The bar runs from 0 to 1, so its value is a fraction, while the text below it is worded in
    // percent.
    engine::Slider* bar = uf::CreateSlider(panel, "Progress", 0, 1);
    uf::RectOf(bar->gameObject())->Place({0.5f, 0.5f}, {0, 22}, {600, 34});
    bar->interactable = false;
    // A progress bar, not a control: no handle to drag.
    if (engine::Transform* handle = bar->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    engine::Text* percent =
        mw::Label(panel, "Percent", "0 %", 34, {0.5f, 0.5f}, {0, -28}, {300, 50});
    engine::Button* cancel =
        mw::BigButton(panel, "Cancel", "CANCEL", pal::red, {0.5f, 0}, {0, 36}, {240, 84});
    mw::OnClick(cancel, [self] {
        if (DownloadDependenciesManagerMenu* d = self.get()) d->CancelDownloading();
    });

    // When the download failed: the reason under the bar, and a retry beside a cancel over
    // the bottom row.
    engine::GameObject* failed = mw::Screen(panel, "DownloadFailed");
    // The row needs a full alpha: it lies over the first cancel button, which stays active
    // underneath and would otherwise show through. It is also created before the two buttons of
    // the failure view, so that they are drawn on top of it.
    engine::Color solid = pal::panel;
    solid.a = 1;
    engine::UiImage* row = uf::CreateImage(failed->transform(), "Row", solid);
    uf::RectOf(row->gameObject())->Place({0.5f, 0}, {0, 30}, {700, 100});
    // Cancel and retry sit 140 either side of the middle and are 240 wide, which leaves a gap of
    // 40 between them.
    engine::Button* cancelAgain = mw::BigButton(failed->transform(), "Cancel", "CANCEL", pal::red,
                                                {0.5f, 0}, {140, 36}, {240, 84});
    mw::OnClick(cancelAgain, [self] {
        if (DownloadDependenciesManagerMenu* d = self.get()) d->CancelDownloading();
    });
    engine::Text* why = mw::Label(failed->transform(), "Text",
                                  "DOWNLOAD FAILED. Check the connection and try again.", 26,
                                  {0.5f, 0.5f}, {0, -78}, {700, 44}, pal::red);
    why->fontStyle = engine::FontStyle::Normal;
    engine::Button* retry = mw::BigButton(failed->transform(), "Retry", "RETRY", pal::green,
                                          {0.5f, 0}, {-140, 36}, {240, 84});
    // Retry goes through LoadLevel on the same component, so no separate path for a second attempt
    // has to be kept here.
    mw::OnClick(retry, [self] {
        if (DownloadDependenciesManagerMenu* d = self.get()) d->LoadLevel();
    });
    // The failure view is a child of the pop-up's panel, so it can be seen only while the pop-up
    // is active as well. The two are switched separately.
    failed->SetActive(false);
    pop->SetActive(false);

    // No network: said once, closed with OK.
    engine::Transform* offPanel = nullptr;
    // Placed under the root and not inside the download pop-up, so it can be shown while that one
    // stays hidden.
    engine::GameObject* offline = mw::PopUp(root, "NoInternet", {720, 380}, &offPanel);
    mw::Label(offPanel, "Title", "NO INTERNET", 40, {0.5f, 1}, {0, -40}, {660, 60}, pal::gold);
    engine::Text* offText =
        mw::Label(offPanel, "Body", "Connect to the internet to download this place.", 28,
                  {0.5f, 0.5f}, {0, 10}, {640, 120});
    offText->fontStyle = engine::FontStyle::Normal;
    offText->wrap = true;
    engine::Button* ok =
        mw::BigButton(offPanel, "OK", "OK", pal::green, {0.5f, 0}, {0, 40}, {240, 84});
    // OK only hides the notice and does not call the component. The plain pointer is enough here,
    // since the button is part of the object it hides.
    mw::OnClick(ok, [offline] { offline->SetActive(false); });
    offline->SetActive(false);

    // The component was attached before these widgets existed, so its fields are filled only now;
    // code that runs while it is being added cannot count on them. The last two panels come from
    // the caller and are passed on unchanged.
    dm->placeText = body;
    dm->loadingText = percent;
    dm->loadingSliderBar = bar;
    dm->downloadDependenciesPanel = pop;
    dm->downloadFailed = failed;
    dm->noInternetConnection = offline;
    dm->notEnoughMemory = notEnoughMemory;
    dm->moreLevelComingSoon = moreLevelComingSoon;
    return dm;
}

}  // namespace game
