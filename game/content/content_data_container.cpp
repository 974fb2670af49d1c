/*
 * Tracks which downloadable environments are present and loads them as a chain: lava, then snow,
 * then city. Awake keeps one instance, marks what the device already stores and, with a network,
 * schedules the gate check that leads to starting the content service. Each stage requests its
 * scene and levels as separate parts; when the last one ends, the stage's handle is finished and a
 * delayed status read records the result and may start the next stage. Presence is mirrored into
 * the shared preferences record, and a chain number lets late callbacks be recognised.
 */
#include "game/content/content_data_container.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "game/content/check_for_low_memory.h"
#include "game/content/content_gate.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/service_settings.h"

namespace game {

namespace {
engine::Ref<ContentDataContainer> g_instance;

// SceneKeyOf and LevelKeysOf return references, so the empty answers must be objects that outlive
// the call.
const std::string kNoKey;
const std::vector<std::string> kNoKeys;
}  // namespace

ContentDataContainer::ContentDataContainer() : maanager(&PrefrencesManager::Shared()) {
    const ServiceSettings& s = ServiceSettings::Current();
    lavaScene = s.lavaScene;
    snowScene = s.snowScene;
    cityScene = s.cityScene;
    group1Levels = s.group1Levels;
    group2Levels = s.group2Levels;
    cityLevels = s.cityLevels;
}

// Searches the world when no instance is cached, for example before Awake has run. The result is
// null when there is no world or it holds no such object.
ContentDataContainer* ContentDataContainer::Instance() {
    if (!g_instance)
        if (engine::World* w = engine::World::current())
            g_instance = w->FindObjectOfType<ContentDataContainer>();
    return g_instance.get();
}

bool ContentDataContainer::EnvironmentPresent(int environment) {
    // Environment 0 needs no download, so it counts as present even without an instance.
    if (environment == 0) return true;
    const ContentDataContainer* c = Instance();
    if (!c) return false;
    switch (environment) {
        case 1:
            return c->isLavaLoaded;
        case 2:
            return c->isSnowLoaded;
        case 3:
            return c->isCityLoaded;
    }
    return false;
}

bool ContentDataContainer::MemoryForMoreStages() {
    const CheckForLowMemory* m = CheckForLowMemory::insCheckForLowMemory.get();
    // Both figures must lie strictly above their limits; with no memory object the answer is no.
    return m && m->currentMemeory > kMoreStagesAvailableMb && m->totalMemory > kMoreStagesTotalMb;
}

const std::string& ContentDataContainer::SceneKeyOf(int environment) const {
    switch (environment) {
        case 1:
            return lavaScene;
        case 2:
            return snowScene;
        case 3:
            return cityScene;
    }
    return kNoKey;
}

const std::vector<std::string>& ContentDataContainer::LevelKeysOf(int environment) const {
    switch (environment) {
        case 1:
            return group1Levels;
        case 2:
            return group2Levels;
        case 3:
            return cityLevels;
    }
    return kNoKeys;
}

bool ContentDataContainer::StoredOnDevice(int environment) const {
    engine::ContentService* service = engine::ContentService::Current();
    const std::string& scene = SceneKeyOf(environment);
    // An environment without a scene key can't be stored. After this check, a single missing level
    // pack is enough to make the whole environment count as absent.
    if (!service || scene.empty() || service->StoredPath(scene).empty()) return false;
    for (const std::string& key : LevelKeysOf(environment))
        if (service->StoredPath(key).empty()) return false;
    return true;
}

ContentDataContainer::Stage& ContentDataContainer::StageOf(int environment) {
    // Valid for environments 1 to 3 only: lava (1) sits at index 0, and 0 would index before the
    // array.
    return stages_[environment - 1];
}

void ContentDataContainer::Awake() {
    isLavaLoaded = false;
    isSnowLoaded = false;
    isUserHaveInternet = false;
    if (maanager) {
        maanager->isLavaLoaded = false;
        maanager->isSnowLoaded = false;
    }
    if (g_instance && g_instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    FindStoredContent();
    // Without a network the chain is not started, and only the environments found on the device
    // count.
    if (engine::Device::internetReachability() != engine::Reachability::NotReachable) {
        isUserHaveInternet = true;
        Invoke(&ContentDataContainer::CheckForMemeory, kMemoryGateDelay);
    }
}

void ContentDataContainer::FindStoredContent() {
    // In the order of the stages: snow counts only after the lava, the city after the snow.
    for (int environment = 1; environment <= 3; ++environment) {
        if (!StoredOnDevice(environment)) break;
        SetPresent(environment, true);
    }
}

void ContentDataContainer::OnDisable() {
    // Drops delayed steps still waiting, including a status read that would have started the next
    // stage.
    CancelInvoke();
}

void ContentDataContainer::OnDestroy() {
    CancelInvoke();
    for (Stage& s : stages_)
        for (auto& part : s.parts)
            part->Release();
}

void ContentDataContainer::CheckForMemeory() {
    // The global qualifier is needed: inside the class the plain name finds the bool member, not
    // the function.
    if (!::game::canDownloadData()) {
        canDownloadData = false;
        return;
    }
    canDownloadData = true;
    Invoke(&ContentDataContainer::LoadThingOnAWake, kChainDelay);
}

void ContentDataContainer::LoadThingOnAWake() {
    engine::ContentService* service = engine::ContentService::Current();
    if (!service) return;
    // Each start takes a new number. If one start took 1 and a later one 2, callbacks carrying 1
    // no longer match chain_ and are ignored.
    const int chain = ++chain_;
    // The service may answer after this object is gone, so the callback holds a Ref and checks it
    // rather than capturing this.
    engine::Ref<ContentDataContainer> self(this);
    try {
        service->InitializeAsync([self, chain](bool ok) {
            ContentDataContainer* c = self.get();
            if (!c || c->chain_ != chain) return;
            // Begins with lava even if it was found on the device, because later stages are
            // started only by the status read of the stage before.
            if (ok)
                c->RunStage(1);
            else
                c->FailMissingStages();
        });
    } catch (const std::exception& e) {
        engine::Log(std::string("The content service could not start: ") + e.what());
    }
}

void ContentDataContainer::FailMissingStages() {
    // No catalogue: every stage still to come has failed, so the panels can say so.
    for (int environment = 1; environment <= 3; ++environment) {
        // Environments already on the device stay playable without the catalogue, so they get no
        // failed request.
        if (EnvironmentPresent(environment)) continue;
        auto failed = std::make_shared<engine::ContentRequest>("catalogue");
        failed->Finish(false, "the content catalogue could not be read");
        StageOf(environment).handle = failed;
        if (environment == 1) levelGroupsHandleLava = failed;
        if (environment == 2) levelGroupsHandleSnow = failed;
        if (environment == 3) levelGroupsHandleCity = failed;
    }
}

void ContentDataContainer::RunStage(int environment) {
    engine::ContentService* service = engine::ContentService::Current();
    if (!service) return;
    Stage& stage = StageOf(environment);
    // Lets go of the packs of an earlier run of this stage before requesting them again.
    for (auto& part : stage.parts)
        part->Release();
    stage.parts.clear();
    // Indexed by environment number; the empty first entry stands for environment 0, which has no
    // stage.
    static const char* names[] = {"", "lava", "snow", "city"};
    stage.handle = std::make_shared<engine::ContentRequest>(names[environment]);
    const int chain = chain_;
    engine::Ref<ContentDataContainer> self(this);
    try {
        // The scenery first, then every level; the stage's request is done when all are.
        stage.parts.push_back(service->LoadContentAsync(SceneKeyOf(environment)));
        for (const std::string& key : LevelKeysOf(environment))
            stage.parts.push_back(service->LoadContentAsync(key));
        // Callbacks are attached only after every part is in the list, so PartDone never judges a
        // stage by half its parts.
        for (auto& part : stage.parts)
            part->Completed = [self, environment, chain](engine::ContentRequest&) {
                if (ContentDataContainer* c = self.get()) c->PartDone(environment, chain);
            };
    } catch (const std::exception& e) {
        engine::Log(std::string("The ") + names[environment] + " download stopped: " + e.what());
        return;
    }
    if (environment == 1) levelGroupsHandleLava = stage.handle;
    if (environment == 2) levelGroupsHandleSnow = stage.handle;
    if (environment == 3) levelGroupsHandleCity = stage.handle;
}

void ContentDataContainer::PartDone(int environment, int chain) {
    if (chain != chain_) return;
    Stage& stage = StageOf(environment);
    bool all = true, ok = true;
    for (const auto& part : stage.parts) {
        // Success is judged only once all parts are done: with four parts of which the second
        // fails, the stage still waits for the other two and then finishes as failed.
        all = all && part->IsDone();
        ok = ok && part->Status() == engine::AsyncOperationStatus::Succeeded;
    }
    // The check for a handle already done keeps a further callback from finishing the stage twice
    // and scheduling a second status read.
    if (!all || !stage.handle || stage.handle->IsDone()) return;
    stage.handle->Finish(ok, ok ? std::string() : "a pack of the environment failed");
    // The read is scheduled after a failure too, since it is also what clears the presence flag.
    if (environment == 1) Invoke(&ContentDataContainer::ReadLavaStatus, kStatusReadDelay);
    if (environment == 2) Invoke(&ContentDataContainer::ReadSnowStatus, kStatusReadDelay);
    if (environment == 3) Invoke(&ContentDataContainer::ReadCityStatus, kStatusReadDelay);
}

void ContentDataContainer::Update() {
    // A stage's progress is the mean of its packs'.
    for (Stage& stage : stages_) {
        // Skipping stages without parts also avoids a division by zero below. Three packs at 1,
        // 0.5 and 0 report 0.5.
        if (!stage.handle || stage.handle->IsDone() || stage.parts.empty()) continue;
        float sum = 0;
        for (const auto& part : stage.parts)
            sum += part->GetDownloadStatus();
        stage.handle->Report(sum / static_cast<float>(stage.parts.size()));
    }
}

// Sets the flag here and its copy in the record together, so the two agree after each change.
// Other environment numbers are ignored.
void ContentDataContainer::SetPresent(int environment, bool present) {
    if (environment == 1) {
        isLavaLoaded = present;
        if (maanager) maanager->isLavaLoaded = present;
    } else if (environment == 2) {
        isSnowLoaded = present;
        if (maanager) maanager->isSnowLoaded = present;
    } else if (environment == 3) {
        isCityLoaded = present;
        if (maanager) maanager->isCityLoaded = present;
    }
}

void ContentDataContainer::ReadLavaStatus() {
    if (!levelGroupsHandleLava) return;
    const engine::AsyncOperationStatus s = levelGroupsHandleLava->Status();
    if (s == engine::AsyncOperationStatus::Failed) SetPresent(1, false);
    // A failure has just cleared the flag; any state but success ends the chain here.
    if (s != engine::AsyncOperationStatus::Succeeded) return;
    SetPresent(1, true);
    // Snow needs enough memory on top of a finished lava stage; otherwise the chain stops with
    // lava present.
    if (MemoryForMoreStages() && maanager && maanager->isLavaLoaded) RunStage(2);
}

void ContentDataContainer::ReadSnowStatus() {
    if (!levelGroupsHandleSnow) return;
    const engine::AsyncOperationStatus s = levelGroupsHandleSnow->Status();
    if (s == engine::AsyncOperationStatus::Failed) SetPresent(2, false);
    if (s != engine::AsyncOperationStatus::Succeeded) return;
    SetPresent(2, true);
    // No second memory check: this chain reaches the city only through snow, which was started
    // after that check passed.
    RunStage(3);
}

// Last link of the chain: it records the outcome and starts nothing further.
void ContentDataContainer::ReadCityStatus() {
    if (!levelGroupsHandleCity) return;
    const engine::AsyncOperationStatus s = levelGroupsHandleCity->Status();
    if (s == engine::AsyncOperationStatus::Failed) SetPresent(3, false);
    if (s == engine::AsyncOperationStatus::Succeeded) SetPresent(3, true);
}

}  // namespace game
