/*
 * Takes the level recorded in PrefrencesManager along one of three routes: a timed scene load, a
 * notice, or a wait for content. LoadLevel decides the route and sets the flags, loadedScene and
 * target that the wait needs; Update then polls the container's request while showDownloadedRatio
 * is set and noInternet is not. When the target is present, control passes to ContentArrived,
 * which schedules the scene load for a valid level. The requests belong to ContentDataContainer:
 * this class starts its chain, reads the progress and releases a request when the network goes.
 */
#include "game/content/download_dependencies_manager_menu.h"

#include <exception>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/content_data_container.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/ui_views.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}

// Without an ads manager the device counts as offline.
bool Network() {
    const _ads_manager* ads = _ads_manager::Instance();
    return ads && ads->isUserHaveInternet;
}

PrefrencesManager* Record() {
    const LevelSelectionManager* levels = LevelSelectionManager::ins.get();
    return levels ? levels->prefManager : nullptr;
}

// Points at the container's slot, not at a copy: a null result means no container or no such
// stage, while a null request inside the slot means the stage has no request at the moment.
const std::shared_ptr<engine::ContentRequest>* StageRequest(int environment) {
    ContentDataContainer* c = ContentDataContainer::Instance();
    if (!c) return nullptr;
    if (environment == 1) return &c->levelGroupsHandleLava;
    if (environment == 2) return &c->levelGroupsHandleSnow;
    if (environment == 3) return &c->levelGroupsHandleCity;
    return nullptr;
}
}  // namespace

void DownloadDependenciesManagerMenu::Awake() {
    ins = this;
}

void DownloadDependenciesManagerMenu::PushLoadingView() {
    const LevelSelectionManager* levels = LevelSelectionManager::ins.get();
    if (GenericButtonsManager* b = GenericButtonsManager::genericButtonManagerInstance.get())
        if (levels) b->NextViewToEnablePush(levels->loadingView.get());
}

void DownloadDependenciesManagerMenu::ShowPanel(bool on) {
    SetActive(downloadDependenciesPanel, on);
    if (on) SetActive(downloadFailed, false);
}

void DownloadDependenciesManagerMenu::Target(int environment) {
    showForLava = environment == 1;
    showForSnow = environment == 2;
    showForCity = environment == 3;
}

int DownloadDependenciesManagerMenu::TargetEnvironment() const {
    return showForLava ? 1 : showForSnow ? 2 : showForCity ? 3 : 0;
}

// Exceptions stop here and are logged. The scene loads are scheduled with Invoke, so they lie
// outside this try block.
void DownloadDependenciesManagerMenu::LoadLevel() {
    try {
        LoadLevelSteps();
    } catch (const std::exception& e) {
        engine::Log(std::string("Choosing the level failed: ") + e.what());
    }
}

// The order of the tests matters: stored content is accepted before the network and the memory are
// asked about, so a level already on the device opens offline.
void DownloadDependenciesManagerMenu::LoadLevelSteps() {
    const PrefrencesManager* p = Record();
    if (!p) return;
    const int env = p->lastSelecteEnvironment;
    const int level = p->lastSelecteLevel;
    if (env == 0) {
        if (level < 0 || level > 19) return;
        PushLoadingView();
        Invoke(&DownloadDependenciesManagerMenu::LoadSceneAfterLoading, kLoadDelay);
        return;
    }
    if (env < 1 || env > 3) return;
    // For the city, levels 0 and 1 go on; level 2 and up get the notice even when the city is
    // present.
    if (env == 3 && level > 1) {
        NoMoreLevelComingSoon();
        return;
    }
    // Indexed by environment; slot 0 is empty because the desert has returned above.
    static constexpr void (DownloadDependenciesManagerMenu::*loaders[])() = {
        nullptr, &DownloadDependenciesManagerMenu::LoadSceneAfterLoadingLava,
        &DownloadDependenciesManagerMenu::LoadSceneAfterLoadingSnow,
        &DownloadDependenciesManagerMenu::LoadSceneAfterLoadingCity};
    if (ContentDataContainer::EnvironmentPresent(env)) {
        // No download to show: the loading view alone, then the level.
        PushLoadingView();
        ShowPanel(false);
        SetActive(noInternetConnection, false);
        noInternet = false;
        Invoke(loaders[env], kLoadDelay);
        return;
    }
    if (!Network()) {
        SetActive(noInternetConnection, true);
        // Environments 1, 2 and 3 give scenes 5, 6 and 7, the same numbers the
        // LoadSceneAfterLoading methods use.
        loadedScene = 4 + env;
        showDownloadedRatio = false;
        noInternet = true;
        return;
    }
    if (!ContentDataContainer::canDownloadData) {
        SetActive(notEnoughMemory, true);
        noInternet = false;
        return;
    }
    ShowPanel(true);
    SetActive(noInternetConnection, false);
    showDownloadedRatio = true;
    noInternet = false;
    progress = 0;
    if (engine::Slider* s = loadingSliderBar.get()) s->SetValueWithoutNotify(0);
    if (engine::Text* t = loadingText.get()) t->SetText(DownloadPercentText(0));
    if (ContentDataContainer* c = ContentDataContainer::Instance()) c->LoadThingOnAWake();
    loadedScene = 4 + env;
    Target(env);
    static const char* names[] = {"", "The lava", "The snow", "The city"};
    if (engine::Text* t = placeText.get()) t->SetText(std::string(names[env]) + " is on its way.");
}

int DownloadDependenciesManagerMenu::ShownStage() const {
    const int target = TargetEnvironment();
    // The stages arrive in this order: with the city as target and the lava present but the snow
    // missing, this returns 2, and the snow's progress is shown.
    for (int env = 1; env <= target; ++env)
        if (!ContentDataContainer::EnvironmentPresent(env)) return env;
    return 0;
}

// Each pass tests arrival first, then the network, then the request, so content that is in counts
// even if the network has just gone.
void DownloadDependenciesManagerMenu::Update() {
    if (!showDownloadedRatio || noInternet) return;
    const int target = TargetEnvironment();
    if (target == 0) return;
    if (ContentDataContainer::EnvironmentPresent(target)) {
        ContentArrived();
        return;
    }
    const int stage = ShownStage();
    const std::shared_ptr<engine::ContentRequest>* request = StageRequest(stage);
    if (Network()) {
        const engine::ContentRequest* r = request ? request->get() : nullptr;
        if (!r && stage > 1 && ContentDataContainer::EnvironmentPresent(stage - 1) &&
            !ContentDataContainer::MemoryForMoreStages()) {
            // The snow and the city are not fetched on a device this small.
            ShowPanel(false);
            showDownloadedRatio = false;
            SetActive(notEnoughMemory, true);
            return;
        }
        // No request yet for this stage: the panel stays as it is and the next pass asks again.
        if (!r) return;
        progress = r->GetDownloadStatus();
        if (engine::Slider* s = loadingSliderBar.get()) s->SetValueWithoutNotify(progress);
        if (engine::Text* t = loadingText.get()) t->SetText(DownloadPercentText(progress));
        // A failed stage stops the wait; the player may try again.
        SetActive(downloadFailed, r->Status() == engine::AsyncOperationStatus::Failed);
        return;
    }
    ShowPanel(false);
    if (request && *request) (*request)->Release();
    // Stops the polling in Update until a new LoadLevel clears the flag.
    noInternet = true;
    if (target != 3 || stage == 3) {
        SetActive(noInternetConnection, true);
    } else {
        showDownloadedRatio = false;
    }
}

void DownloadDependenciesManagerMenu::ContentArrived() {
    SetActive(noInternetConnection, false);
    ShowPanel(false);
    const int target = TargetEnvironment();
    const PrefrencesManager* p = Record();
    const int level = p ? p->lastSelecteLevel : -1;
    // Lava and snow go on for levels 0 to 9; the city skips this test because LoadLevelSteps has
    // already limited it to 0 and 1.
    if (target != 3 && (level < 0 || level > 9)) return;
    // Once: the level loads behind the loading view.
    showDownloadedRatio = false;
    engine::Time::SetTimeScale(1);
    if (const LevelSelectionManager* levels = LevelSelectionManager::ins.get())
        if (UIViews* view = levels->loadingView.get()) {
            view->gameObject()->SetActive(true);
            if (engine::Animator* a = view->GetComponent<engine::Animator>()) {
                a->SetEnabled(true);
                a->Play("LoadingAnimation");
            }
        }
    // The city names its scene directly; lava and snow go through loadedScene, which
    // LoadLevelSteps set to 5 or 6.
    if (target == 3)
        Invoke(&DownloadDependenciesManagerMenu::LoadSceneAfterLoadingCity, kLoadDelay);
    else
        Invoke(&DownloadDependenciesManagerMenu::LoadSceeneRandom, kLoadDelay);
}

// Ends the wait by clearing showDownloadedRatio; the container's request is not released here, so
// the background download is left alone.
void DownloadDependenciesManagerMenu::CancelDownloading() {
    ShowPanel(false);
    showForLava = false;
    showDownloadedRatio = false;
}

void DownloadDependenciesManagerMenu::NoMoreLevelComingSoon() {
    SetActive(moreLevelComingSoon, true);
    Invoke(&DownloadDependenciesManagerMenu::HideComingSoon, kComingSoonSeconds);
}

void DownloadDependenciesManagerMenu::HideComingSoon() {
    SetActive(moreLevelComingSoon, false);
}

// Setting noInternet also halts the polling in Update.
void DownloadDependenciesManagerMenu::NoInternet() {
    ShowPanel(false);
    SetActive(noInternetConnection, true);
    noInternet = true;
}

void DownloadDependenciesManagerMenu::LoadSceneAfterLoading() {
    engine::Scenes::LoadScene(4);
}
void DownloadDependenciesManagerMenu::LoadSceneAfterLoadingLava() {
    engine::Scenes::LoadScene(5);
}
void DownloadDependenciesManagerMenu::LoadSceneAfterLoadingSnow() {
    engine::Scenes::LoadScene(6);
}
void DownloadDependenciesManagerMenu::LoadSceneAfterLoadingCity() {
    engine::Scenes::LoadScene(7);
}
// loadedScene starts at -1, so the range test keeps a call without a chosen level from loading
// anything.
void DownloadDependenciesManagerMenu::LoadSceeneRandom() {
    if (loadedScene >= 4 && loadedScene <= 7) engine::Scenes::LoadScene(loadedScene);
}

}  // namespace game
