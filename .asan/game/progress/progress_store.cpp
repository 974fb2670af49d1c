/*
 * Guards the writing of the progress record. SaveProgress refuses until the progress is marked
 * loaded and while saves are held; otherwise it writes the record as JSON under one key. A failed
 * write sets g_unsaved, which a later successful save or clearing the loaded mark resets.
 */
#include "game/progress/progress_store.h"

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"

namespace game {
namespace {
bool g_hold = false;
bool g_loaded = false;
bool g_unsaved = false;  // the last save did not reach the store
}  // namespace

bool SaveProgress(const PrefrencesManager& record) {
    // Saving before loading would replace the player's stored progress with the initial content.
    if (!g_loaded) {
        engine::Log("Progress not saved: the stored progress was not loaded yet");
        return false;
    }
    if (g_hold) {
        engine::Log("Progress not saved: the stored progress could not be backed up");
        return false;
    }
    const std::string text = engine::ToJson(record);
    if (!engine::Prefs::SetString(prefkeys::kPrefsData, text)) {
        engine::Log("Progress save failed; the last saved progress is kept");
        g_unsaved = true;
        return false;
    }
    g_unsaved = false;
    return true;
}

bool SaveProgress() {
    return SaveProgress(PrefrencesManager::Shared());
}

bool progressLoaded() {
    return g_loaded;
}
void MarkProgressLoaded(bool loaded) {
    g_loaded = loaded;
    if (!loaded) g_unsaved = false;
}
bool progressUnsaved() {
    return g_unsaved;
}

void HoldSaves(bool hold) {
    g_hold = hold;
}
bool savesHeld() {
    return g_hold;
}

// Tries baseKey, then baseKey_2, baseKey_3 and so on, stopping at the first key that is free or
// already holds this text. Different text is thus never overwritten, and keeping the same text
// again reuses its key. An empty result means the write failed.
std::string KeepCopy(const std::string& baseKey, const std::string& text) {
    std::string key = baseKey;
    for (int n = 2;; ++n) {
        const std::optional<std::string> held = engine::Prefs::GetText(key);
        if (!held || *held == text) break;
        key = baseKey + "_" + std::to_string(n);
    }
    if (engine::Prefs::GetText(key) == text) return key;
    return engine::Prefs::SetString(key, text) ? key : std::string();
}

}  // namespace game
