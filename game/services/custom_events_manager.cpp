/*
 * Counts launches, play time, rewarded videos, level starts and finishes, and returns to the game,
 * and logs each as an event whose name ends in the number. Start reads the stored launch count and
 * sets two timers going: SessionCountStep, which writes the raised count back, and PlayTimeStep,
 * which schedules itself again each time. The other counters move when game code reports
 * something, and ApplicationResumed and DontCountNextReturn share one flag that decides whether a
 * return is logged.
 */
#include "game/services/custom_events_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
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

// "<name><count>" written into a buffer, so counting allocates nothing.
class EventName {
  public:
    EventName(std::string_view name, long long count) {
        // 24 characters stay free for the number, and a long long needs at most 20 with its sign,
        // so to_chars always has room. A name longer than 40 characters is cut.
        const std::size_t n = std::min(name.size(), buffer_.size() - 24);
        std::copy_n(name.data(), n, buffer_.data());
        end_ = std::to_chars(buffer_.data() + n, buffer_.data() + buffer_.size(), count).ptr;
    }
    std::string_view view() const {
        return {buffer_.data(), static_cast<std::size_t>(end_ - buffer_.data())};
    }

  private:
    std::array<char, 64> buffer_{};
    char* end_ = nullptr;
};

void LogCount(std::string_view name, int count) {
    engine::Analytics::LogEvent(EventName(name, count).view());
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
    // A later object leaves the instance alone but still resets its own counters below and runs
    // its own timers.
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
    // Without this the step would keep rescheduling itself, since each run queues the next.
    CancelInvoke(&CustomEventsManager::PlayTimeStep);
}

void CustomEventsManager::OnDestroy() {
    CancelInvoke(&CustomEventsManager::PlayTimeStep);
}

void CustomEventsManager::SessionCountStep() {
    // Read again: another counter object may have counted a launch since this one started.
    session_Count = engine::Prefs::GetInt(kSessionCountKey, session_Count);
    engine::CountUp(session_Count);
    // Stored before the event is logged, so the next launch continues from this number: a stored 4
    // becomes 5 and logs "SessionCount5".
    engine::Prefs::SetInt(kSessionCountKey, session_Count);
    LogCount("SessionCount", session_Count);
}

void CustomEventsManager::PlayTimeStep() {
    const int k = playTimeNumber;
    engine::CountUp(playTimeNumber);
    // The first run has k = 0 and logs "PlayTime20", the second k = 1 and "PlayTime40". playTime
    // only records this value; the wait until the next run is intervalEventTime.
    playTime = 20.0f * static_cast<float>(k) + 20.0f;
    Invoke(&CustomEventsManager::PlayTimeStep, static_cast<float>(intervalEventTime));
    // Whole seconds, as every number inside an event name is written.
    const long long seconds = 20LL * k + 20;
    const bool lan = engine::Device::internetReachability() ==
                     engine::Reachability::ReachableViaLocalAreaNetwork;
    // The desktop knows no carrier data network, so "data" stays 0 here.
    const engine::AnalyticsParameter parameters[] = {{"wifi", lan ? 1 : 0}, {"data", 0}};
    engine::Analytics::LogEvent(EventName("PlayTime", seconds).view(), parameters);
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
    // With the flag clear, the first return only sets it and the second logs "ReOpenSwitch1".
    // After DontCountNextReturn the next return is skipped the same way and sets the flag again.
    if (isReOpenSwitchCounter)
        ReOpenSwitchEvent();
    else
        isReOpenSwitchCounter = true;
}

}  // namespace game
