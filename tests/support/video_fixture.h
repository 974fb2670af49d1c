#pragma once
// Rewarded videos in a test: short local videos that end as the test says, a device with
// memory to spare and network, and a manager that is ready at once instead of after its
// launch delays. Construct before the scene with the manager loads; call Ready after.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/ad_services.h"
#include "game/content/check_for_low_memory.h"
#include "game/services/ads_manager.h"
#include "game/services/local_video_ads.h"

namespace game::test {

class Videos {
  public:
    static constexpr float kVideoSeconds = 0.2f;

    explicit Videos(engine::ForcedVideoOutcome outcome = engine::ForcedVideoOutcome::Complete) {
        LocalVideoOptions& o = LocalVideoDefaults();
        o = LocalVideoOptions{};
        o.forced = outcome;
        o.loadSeconds = 0;
        o.videoSeconds = kVideoSeconds;
        o.appOpenSeconds = kVideoSeconds;
        o.network = [] { return true; };
    }
    ~Videos() { LocalVideoDefaults() = LocalVideoOptions{}; }
    Videos(const Videos&) = delete;
    Videos& operator=(const Videos&) = delete;

    // Gives the device these memory figures (MB; the memory check reads nothing more) and
    // runs the manager's start-up steps without their delays; the first frames deliver the
    // loads.
    static _ads_manager* Ready(engine::World& world, int availableMb = 2048, int totalMb = 4096) {
        if (!CheckForLowMemory::insCheckForLowMemory)
            engine::GameObject::Create("Memory Check")->AddComponent<CheckForLowMemory>();
        CheckForLowMemory* memory = CheckForLowMemory::insCheckForLowMemory.get();
        memory->CancelInvoke();
        memory->currentMemeory = availableMb;
        memory->totalMemory = totalMb;
        _ads_manager* ads = _ads_manager::Instance();
        if (!ads) return nullptr;
        ads->CancelInvoke();
        ads->isUserHaveInternet = true;
        if (ads->primary()) ads->primary()->Initialize();
        ads->RequestRewardBasedVideo();
        ads->InitilizeFallbackAds();
        ads->CancelInvoke();
        ads->LoadFallbackAds();
        world.Frame(0.02f);
        world.Frame(0.02f);
        return ads;
    }
};

}  // namespace game::test
