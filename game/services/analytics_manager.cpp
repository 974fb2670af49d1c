/*
 * Logs race, bet and level events to the platform's analytics from one object kept across scene
 * changes. The race, bet and level methods end in LogWithIndex, which sends a single number under
 * "level_index", whether it is a stake, a level or a plain 1. Level events first build their name
 * from the mode and environment last selected in the preferences.
 */
#include "game/services/analytics_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<Analytics_Manager> Analytics_Manager::instance;

Analytics_Manager* Analytics_Manager::Instance() {
    if (Analytics_Manager* a = instance.get()) return a;
    Analytics_Manager* found = engine::World::Current().FindObjectOfType<Analytics_Manager>();
    if (found) {
        instance = found;
        engine::DontDestroyOnLoad(found->gameObject());
    }
    return found;
}

void Analytics_Manager::Awake() {
    // Instance() may already have stored this very object before its Awake ran, so only a
    // different one counts as a duplicate and is destroyed.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    preffManager = &PrefrencesManager::Shared();
}

void Analytics_Manager::UserTrackingFunnel(std::string_view eventName) {
    engine::Analytics::LogStandardEvent(eventName);
}

namespace {
void LogWithIndex(std::string_view name, int value) {
    const engine::AnalyticsParameter p{"level_index", value};
    engine::Analytics::LogEvent(name, {&p, 1});
}
}  // namespace

void Analytics_Manager::MultiplayerEvents(int stake) {
    LogWithIndex("bet_amount", stake);
}

void Analytics_Manager::RaceStartMultiplayer() {
    LogWithIndex("race_start", 1);
}

void Analytics_Manager::RaceCompleteMultiplayerWin() {
    LogWithIndex("player_win", 1);
}

void Analytics_Manager::RaceCompleteMultiplayerLose() {
    LogWithIndex("player_lose", 1);
}

void Analytics_Manager::MultiplayerRematch(int stake) {
    // A stake of 500 logs "bet_rematch_500" with the value 500, so each stake gets an event name
    // of its own.
    LogWithIndex("bet_rematch_" + std::to_string(stake), stake);
}

void Analytics_Manager::SetLevelStartEvent(int levelNumber) {
    LevelEvent("level_start_", levelNumber);
}

void Analytics_Manager::SetLevelCompleteEvent(int levelNumber) {
    LevelEvent("level_complete_", levelNumber);
}

void Analytics_Manager::LevelEvent(std::string_view prefix, int levelNumber) {
    // preffManager is filled in by Awake; before that the shared preferences are read directly.
    const PrefrencesManager& p = preffManager ? *preffManager : PrefrencesManager::Shared();
    static constexpr const char* kModes[] = {"easy", "multiplayer", "challenge"};
    static constexpr const char* kEnvironments[] = {"desert", "lava", "snow"};
    const int mode = p.lastSelectedMode, env = p.lastSelecteEnvironment;
    // Modes count from 1 and environments from 0: mode 2, environment 1 and a start of level 7 log
    // "level_start_multiplayer_lava" with 7. Other values log nothing and never reach the arrays.
    if (mode < 1 || mode > 3 || env < 0 || env > 2) return;
    // Written into a buffer on the stack: the level's start and finish are mid-ride.
    char name[64];
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    const int n = std::snprintf(name, sizeof name, "%.*s%s_%s", static_cast<int>(prefix.size()),
                                prefix.data(), kModes[mode - 1], kEnvironments[env]);
    // snprintf returns the length the whole name needs, so 64 or more means it was cut, and a cut
    // name is not logged.
    if (n < 0 || n >= static_cast<int>(sizeof name)) return;
    LogWithIndex(std::string_view(name, static_cast<std::size_t>(n)), levelNumber);
}

}  // namespace game
