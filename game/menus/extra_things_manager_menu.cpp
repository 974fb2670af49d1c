/*
 * Switches menu objects on and off and steers the menu camera through three bool parameters, of
 * which each pose change sets exactly one true. Awake publishes the static instance, through which
 * the back step reaches the camera poses, and registers the notice callback with the advertising
 * manager. References are looked up at each use, and an empty one is skipped.
 */
#include "game/menus/extra_things_manager_menu.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "game/services/ads_manager.h"
#include "game/services/custom_events_manager.h"
#include "game/services/service_settings.h"

namespace game {

engine::Ref<ExtraThingsManagerMenu> ExtraThingsManagerMenu::extraThingsInstance;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
bool IsActive(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}
}  // namespace

void ExtraThingsManagerMenu::Awake() {
    extraThingsInstance = this;
    // The callback captures nothing and looks the menu up when it runs, so it holds no pointer to
    // this object. Its result tells the caller whether a menu was there to show the notice.
    _ads_manager::SetNoVideoNotice(NoVideoNotice::menuExtras, [] {
        ExtraThingsManagerMenu* m = extraThingsInstance.get();
        if (m) m->NovideoAvailableFunction();
        return m != nullptr;
    });
    SetActive(menuEnableOnStart, true);
    EnableMultiplayerPanel(2);
}

void ExtraThingsManagerMenu::PlayClick() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

// Only the value 1 selects phase 2; every other number, such as the 2 passed from Awake, shows
// phase 1.
void ExtraThingsManagerMenu::EnableMultiplayerPanel(int multiplayer1Enabled) {
    ismultiplayerEnabled = multiplayer1Enabled == 1;
    SetActive(multiplayerPhase1, multiplayer1Enabled != 1);
    SetActive(multiplayerPhase2, ismultiplayerEnabled);
}

// The pose follows from which tab is active in the hierarchy, so the tab must be switched on
// before this call. The bike tab wins over a rider tab, and with neither active the camera keeps
// its pose. The count and the click happen even without an animator.
void ExtraThingsManagerMenu::EnableBikeGarageOnPlay() {
    enableGarageNumber += 1;
    PlayClick();
    engine::Animator* a = cameraAnim.get();
    if (!a) return;
    bool rider = false;
    for (const auto& c : characterObject)
        rider = rider || IsActive(c);
    if (IsActive(bikesObject)) {
        a->SetBool("garageselected", true);
        a->SetBool("charcterselected", false);
        a->SetBool("ismenu", false);
    } else if (rider) {
        a->SetBool("garageselected", false);
        a->SetBool("charcterselected", true);
        a->SetBool("ismenu", false);
    }
}

void ExtraThingsManagerMenu::EnableMenuGarageOnPlay() {
    engine::Animator* a = cameraAnim.get();
    if (!a) return;
    a->SetBool("garageselected", false);
    a->SetBool("charcterselected", false);
    a->SetBool("ismenu", true);
}

void ExtraThingsManagerMenu::NovideoAvailableFunction() {
    for (const auto& n : noVideoAvailable)
        SetActive(n, true);
    Invoke(&ExtraThingsManagerMenu::HideNoVideoNotices, 2.0f);
}

void ExtraThingsManagerMenu::HideNoVideoNotices() {
    for (const auto& n : noVideoAvailable)
        SetActive(n, false);
}

void ExtraThingsManagerMenu::RateUs() {
    PlayClick();
    // Coming back from the store page is not a return to count.
    CustomEventsManager::DontCountNextReturn();
    engine::Application::OpenURL(ServiceSettings::Current().linkForRateUs);
}

// This and the next two methods each set both buttons, so the result does not depend on which of
// them ran before.
void ExtraThingsManagerMenu::EnableCashAndSetting() {
    SetActive(settingButton, true);
    SetActive(cashButton, true);
}

void ExtraThingsManagerMenu::DisableFreeCashButton() {
    SetActive(settingButton, true);
    SetActive(cashButton, false);
}

void ExtraThingsManagerMenu::DisableSettingButton() {
    SetActive(settingButton, false);
    SetActive(cashButton, true);
}

}  // namespace game
