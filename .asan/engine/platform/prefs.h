#pragma once
// The process-wide preference store, called like the engine's preference API:
//
//     Prefs::Open(dataDir);                       // once at start-up
//     Prefs::SetString("prefsData", text);        // durable when it returns true
//     int coins = Prefs::GetInt("coins", 0);
//
// Until Open is called the calls use a store in memory (one log line says so), so code under
// test runs without a data folder; tests may also call OpenInMemory for a clean store.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/preference_store.h"

namespace engine {

class Prefs {
  public:
    // Replaces the current store with the one in dataDir (see PreferenceStore).
    static void Open(const std::filesystem::path& dataDir);
    // Replaces the current store with an empty one in memory.
    static void OpenInMemory();
    // Closes the current store; the next call opens a memory store.
    static void Close();
    // The current store.
    static PreferenceStore& Store();

    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static std::optional<std::string> GetText(std::string_view key) { return Store().GetText(key); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
