/*
 * Drives one panel from two sources of progress. Requests held in fetch_ take precedence: Update
 * polls them until they finish, then reloads the active scene or shows the failure notice. With
 * fetch_ empty, showDownloadedRatio makes Update follow the container's request for lava or snow
 * and call CompleteStats when the environment is present. Retry picks the mode by
 * fetchEnvironment_, which stays set after a fetch ends.
 */
#include "game/content/dependencies_manager_gameplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/content_data_container.h"
#include "game/content/content_levels.h"
#include "game/level/complete_stats.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

// Rounding works on ten-thousandths: 0.33333 becomes 3333, then 0.3333, and prints as 33.33 %. The
// %.15g format drops trailing zeros, so 0.5 prints as 50 %.
std::string DownloadPercentText(float fraction) {
    const double rounded = std::round(static_cast<double>(fraction) * 10000.0) / 10000.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.15g %%", rounded * 100.0);
    return text;
}

void DependenciesManagerGameplay::Awake() {
    ins = this;
    SetActive(notEnoughMemory, false);
    SetActive(noInternetConnection, false);
    SetActive(downloadFailed, false);
}

void DependenciesManagerGameplay::Show(float fraction) {
    progress = fraction;
    if (engine::Slider* s = loadingSliderBar.get()) s->SetValueWithoutNotify(fraction);
    if (engine::Text* t = loadingText.get()) t->SetText(DownloadPercentText(fraction));
}

void DependenciesManagerGameplay::ShowFailure(bool failed) {
    SetActive(downloadFailed, failed);
    if (engine::Text* t = loadingText.get()) t->gameObject()->SetActive(!failed);
}

void DependenciesManagerGameplay::NamePlace(int environment) {
    static const char* names[] = {"", "THE LAVA", "THE SNOW", "THE CITY"};
    // Update calls this on every pass while waiting; named_ keeps the text from being set again
    // for the same place.
    if (environment < 1 || environment > 3 || environment == named_) return;
    named_ = environment;
    if (engine::Text* t = placeText.get())
        t->SetText(std::string("GETTING ") + names[environment] + " READY");
}

void DependenciesManagerGameplay::Update() {
    if (!fetch_.empty()) {
        FetchUpdate();
        return;
    }
    if (!showDownloadedRatio) return;
    const int target = showForLava ? 1 : 2;
    NamePlace(target);
    if (ContentDataContainer::EnvironmentPresent(target)) {
        showDownloadedRatio = false;
        SetActive(noInternetConnection, false);
        SetActive(downloadDependenciesPanel, false);
        ShowFailure(false);
        if (!handedOver_) {
            handedOver_ = true;
            if (CompleteStats* screen = CompleteStats::insCompleteStats.get())
                screen->LoadNextLevelCheckMultiplayer();
        }
        return;
    }
    const ContentDataContainer* c = ContentDataContainer::Instance();
    const auto& handle =
        !c ? nullptr : (target == 1 ? c->levelGroupsHandleLava : c->levelGroupsHandleSnow);
    // Snow waits for the lava: until the lava is in, its stage's request stands for the wait.
    const auto& shown = target == 2 && c && !c->isLavaLoaded ? c->levelGroupsHandleLava : handle;
    if (!shown) {
        // The lava is in but the device is too small for the snow: it will not come.
        if (target == 2 && c && c->isLavaLoaded && !ContentDataContainer::MemoryForMoreStages())
            SetActive(notEnoughMemory, true);
        return;
    }
    ShowFailure(shown->Status() == engine::AsyncOperationStatus::Failed);
    Show(shown->GetDownloadStatus());
}

void DependenciesManagerGameplay::Retry() {
    ShowFailure(false);
    if (fetchEnvironment_ > 0) {
        FetchForThisScene(fetchEnvironment_, fetchLevel_);
        return;
    }
    if (ContentDataContainer* c = ContentDataContainer::Instance()) c->LoadThingOnAWake();
}

void DependenciesManagerGameplay::FetchForThisScene(int environment, int level) {
    engine::ContentService* service = engine::ContentService::Current();
    fetchEnvironment_ = environment;
    fetchLevel_ = level;
    // Requests of an earlier attempt are released before they are dropped, so the average in
    // FetchUpdate counts this attempt alone.
    for (auto& r : fetch_)
        r->Release();
    fetch_.clear();
    SetActive(downloadDependenciesPanel, true);
    NamePlace(environment);
    Show(0);
    if (!service) {
        ShowFailure(true);
        return;
    }
    service->InitializeAsync([](bool) {});
    // An empty key adds no request; with neither key there is nothing to wait for, and the failure
    // shows at once.
    for (const std::string& key : {SceneryKeyOf(environment), LevelKeyOf(environment, level)})
        if (!key.empty()) fetch_.push_back(service->LoadContentAsync(key));
    if (fetch_.empty()) ShowFailure(true);
}

// Update calls this with fetch_ non-empty, which keeps the division below valid. Progress is the
// plain mean: a finished scenery at 1 and a level at 0.5 show 75 %.
void DependenciesManagerGameplay::FetchUpdate() {
    bool all = true, ok = true;
    float sum = 0;
    for (const auto& r : fetch_) {
        all = all && r->IsDone();
        ok = ok && r->Status() == engine::AsyncOperationStatus::Succeeded;
        sum += r->GetDownloadStatus();
    }
    Show(sum / static_cast<float>(fetch_.size()));
    if (!all) return;
    // Emptied before the outcome is judged, so Update does not poll finished requests again;
    // success also needs both packs to be found in storage.
    fetch_.clear();
    if (ok && LevelContentStored(fetchEnvironment_, fetchLevel_)) {
        OpenTheLevel();
        return;
    }
    ShowFailure(true);
}

// The container looks through the storage before the reload, so the reloaded scene finds a wholly
// stored environment marked present.
void DependenciesManagerGameplay::OpenTheLevel() {
    if (ContentDataContainer* c = ContentDataContainer::Instance()) c->FindStoredContent();
    engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
}

}  // namespace game
