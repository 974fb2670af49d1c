#include "game/services/ads_manager.h"

#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "game/services/custom_events_manager.h"

namespace game {

engine::Ref<_ads_manager> _ads_manager::_instance;
std::array<_ads_manager::RewardHandler, static_cast<int>(RewardBranch::kCount)>
    _ads_manager::branches_{};
std::array<_ads_manager::NoticeHandler, static_cast<int>(NoVideoNotice::kCount)>
    _ads_manager::notices_{};

namespace {
constexpr int kMenuScene = 1;
constexpr float kOutOfFocusTimeScale = 0.0001f;

bool Reachable() {
    return engine::Device::internetReachability() != engine::Reachability::NotReachable;
}
}  // namespace

_ads_manager* _ads_manager::Instance() {
    if (_ads_manager* a = _instance.get()) return a;
    _ads_manager* found = engine::World::Current().FindObjectOfType<_ads_manager>();
    if (found) {
        _instance = found;
        engine::DontDestroyOnLoad(found->gameObject());
    }
    return found;
}

void _ads_manager::SetRewardBranch(RewardBranch branch, RewardHandler handler) {
    branches_.at(static_cast<int>(branch)) = handler;
}

void _ads_manager::SetNoVideoNotice(NoVideoNotice notice, NoticeHandler handler) {
    notices_.at(static_cast<int>(notice)) = handler;
}

bool _ads_manager::Run(RewardBranch branch) {
    RewardHandler h = branches_.at(static_cast<int>(branch));
    return h && h();
}

bool _ads_manager::Show(NoVideoNotice notice) {
    NoticeHandler h = notices_.at(static_cast<int>(notice));
    return h && h();
}

void _ads_manager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::Time::SetTimeScale(1);
    isUserHaveInternet = Reachable();
}

void _ads_manager::OnApplicationFocus(bool focused) {
    if (!focused) {
        _last_time_scale = engine::Time::timeScale();
        engine::Time::SetTimeScale(kOutOfFocusTimeScale);
    } else {
        engine::Time::SetTimeScale(_last_time_scale);
    }
    isUserHaveInternet = Reachable();
}

void _ads_manager::OnApplicationPause(bool paused) {
    if (paused) return;
    if (CustomEventsManager* events = CustomEventsManager::Instance()) events->ApplicationResumed();
}

void _ads_manager::ShowRewardedVideo() {
    // Every video counts as watched to the end.
    GetReward();
}

void _ads_manager::GetReward() {
    try {
        if (engine::Scenes::ActiveBuildIndex() == kMenuScene) {
            engine::Time::SetTimeScale(1);
            for (int b = 0; b <= static_cast<int>(RewardBranch::isWatchVideoGetFreeCharacterCustom);
                 ++b)
                if (Run(static_cast<RewardBranch>(b))) return;
            return;
        }
        if (!Run(RewardBranch::isCashDoublerClicked)) Run(RewardBranch::isFreeRematch);
        Run(RewardBranch::isRevive);
        if (!Run(RewardBranch::failScreenRevive)) Run(RewardBranch::failScreenSkip);
    } catch (const std::exception& e) {
        engine::Log(std::string("Exception :") + e.what());
    }
}

void _ads_manager::NoVideoAvailble() {
    if (engine::Scenes::ActiveBuildIndex() == kMenuScene) {
        Show(NoVideoNotice::menuExtras);
        return;
    }
    if (!Show(NoVideoNotice::completeScreen)) Show(NoVideoNotice::failScreen);
}

}  // namespace game
