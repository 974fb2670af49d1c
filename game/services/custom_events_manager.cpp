#include "game/services/custom_events_manager.h"

#include <string>
#include <string_view>

#include "engine/base/saturating.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"

namespace game {

engine::Ref<CustomEventsManager> CustomEventsManager::instance;

namespace {
constexpr const char* kSessionCountKey = "SessionCount";
constexpr float kLaunchStepDelay = 12;

void LogCount(std::string_view name, int count) {
    std::string event(name);
    event += std::to_string(count);
    engine::Analytics::LogEvent(event);
}
}  // namespace

CustomEventsManager* CustomEventsManager::Instance() {
    if (CustomEventsManager* c = instance.get()) return c;
    CustomEventsManager* found = engine::World::Current().FindObjectOfType<CustomEventsManager>();
    if (found) {
        instance = found;
        engine::DontDestroyOnLoad(found->gameObject());
    }
    return found;
}

void CustomEventsManager::DontCountNextReturn() {
    if (CustomEventsManager* c = Instance()) c->isReOpenSwitchCounter = false;
}

void CustomEventsManager::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    rewardedShownNumber = playTimeNumber = reOpenCounter = 0;
    playTime = 20;
    intervalEventTime = 20;
}

void CustomEventsManager::Start() {
    session_Count = engine::Prefs::GetInt(kSessionCountKey, 0);
    isReOpenSwitchCounter = false;
    Invoke(&CustomEventsManager::PlayTimeStep, playTime);
    Invoke(&CustomEventsManager::SessionCountStep, kLaunchStepDelay);
}

void CustomEventsManager::OnDisable() {
    CancelInvoke(&CustomEventsManager::PlayTimeStep);
}

void CustomEventsManager::OnDestroy() {
    CancelInvoke(&CustomEventsManager::PlayTimeStep);
}

void CustomEventsManager::SessionCountStep() {
    // Read again: another counter object may have counted a launch since this one started.
    session_Count = engine::Prefs::GetInt(kSessionCountKey, session_Count);
    engine::CountUp(session_Count);
    engine::Prefs::SetInt(kSessionCountKey, session_Count);
    LogCount("SessionCount", session_Count);
}

void CustomEventsManager::PlayTimeStep() {
    const int k = playTimeNumber;
    engine::CountUp(playTimeNumber);
    playTime = 20.0f * static_cast<float>(k) + 20.0f;
    Invoke(&CustomEventsManager::PlayTimeStep, static_cast<float>(intervalEventTime));
    // Whole seconds, as every number inside an event name is written.
    const long long seconds = 20LL * k + 20;
    const bool lan = engine::Device::internetReachability() ==
                     engine::Reachability::ReachableViaLocalAreaNetwork;
    // The desktop knows no carrier data network, so "data" stays 0 here.
    const engine::AnalyticsParameter parameters[] = {{"wifi", lan ? 1 : 0}, {"data", 0}};
    engine::Analytics::LogEvent("PlayTime" + std::to_string(seconds), parameters);
}

void CustomEventsManager::IfRewardedShown() {
    engine::CountUp(rewardedShownNumber);
    LogCount("ShowRewarded", rewardedShownNumber);
}

void CustomEventsManager::AnyLevelStartEvent() {
    engine::CountUp(anyLevelStartNumber);
    LogCount("AnyLevelStart", anyLevelStartNumber);
}

void CustomEventsManager::AnyLevelCompleteEvent() {
    engine::CountUp(anyLevelCompleteNumber);
    LogCount("AnyLevelComplete", anyLevelCompleteNumber);
}

void CustomEventsManager::ReOpenSwitchEvent() {
    engine::CountUp(reOpenCounter);
    LogCount("ReOpenSwitch", reOpenCounter);
}

void CustomEventsManager::ApplicationResumed() {
    if (isReOpenSwitchCounter)
        ReOpenSwitchEvent();
    else
        isReOpenSwitchCounter = true;
}

}  // namespace game
