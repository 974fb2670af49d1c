/*
 * Guards and performs the write of the progress record, and lays run-only choices of level and
 * quality over the stored ones. The selection must be set before ApplyRunSelection, which
 * remembers the stored values; TextOf puts those back into the saved text. The state is shared by
 * the whole program.
 */
#include "game/progress/progress_store.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "engine/render/quality_settings.h"
#include "game/progress/prefrences_manager.h"

namespace game {
namespace {
bool g_hold = false;
bool g_loaded = false;
bool g_unsaved = false;  // the last save did not reach the store
struct Selection {
    int environment = 0, level = 0;
    int mode = 0;  // 1-based; 0: the stored mode stands
};
std::optional<Selection> g_runSelection;  // played this run
Selection g_storedSelection;              // as last read from the store
bool g_runQuality = false;                // a quality level was given for this run

// Works on a copy with the stored selection put back, so a level picked for this run does not
// become the remembered one. The mode is swapped only if the run replaced it.
std::string TextOf(const PrefrencesManager& record) {
    if (!g_runSelection) return engine::ToJson(record);
    PrefrencesManager stored = record;
    stored.lastSelecteEnvironment = g_storedSelection.environment;
    stored.lastSelecteLevel = g_storedSelection.level;
    if (g_runSelection->mode > 0) stored.lastSelectedMode = g_storedSelection.mode;
    return engine::ToJson(stored);
}
}  // namespace

void SetRunSelection(int environment, int level, int mode) {
    g_runSelection = Selection{environment, level, mode};
}

void ApplyRunSelection(PrefrencesManager& record) {
    if (!g_runSelection) return;
    // Read before the overwrite, so the record must be as loaded: stored 1, 4 with a run of 0, 7
    // and mode 0 plays 0, 7, keeps the stored mode and still saves 1, 4.
    g_storedSelection = {record.lastSelecteEnvironment, record.lastSelecteLevel,
                         record.lastSelectedMode};
    record.lastSelecteEnvironment = g_runSelection->environment;
    record.lastSelecteLevel = g_runSelection->level;
    if (g_runSelection->mode > 0) record.lastSelectedMode = g_runSelection->mode;
}

void SetRunQuality(std::optional<int> level) {
    g_runQuality = level.has_value();
    if (level) engine::QualitySettings::SetQualityLevel(*level);
}

bool runQualitySet() {
    return g_runQuality;
}

void ApplyStoredQuality(const PrefrencesManager& record) {
    // A level given for the run wins, and the stored one counts only once a choice was recorded.
    if (!g_runQuality && engine::Prefs::GetInt(prefkeys::kQualityChosen, 0) == 1)
        engine::QualitySettings::SetQualityLevel(record.qualitySetting.lastQuality);
}

bool SaveProgress(const PrefrencesManager& record) {
    // Saving before the load would replace the stored progress with a record that did not come
    // from it.
    if (!g_loaded) {
        engine::Log("Progress not saved: the stored progress was not loaded yet");
        return false;
    }
    if (g_hold) {
        engine::Log("Progress not saved: the stored progress could not be backed up");
        return false;
    }
    const std::string text = TextOf(record);
    if (!engine::Prefs::SetString(prefkeys::kPrefsData, text)) {
        // Said once: every later save point tries again, and the store says when one works.
        if (!g_unsaved) {
            const std::string& why = engine::Prefs::Store().writeProblem();
            engine::Log("stuntbike: cannot save progress: " +
                        (why.empty() ? std::string("the store refused the write") : why) +
                        "; it is kept in memory and saved at the next save point that works");
        }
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
    // Forgets a failed save, so the next failure is logged again.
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

std::string KeepCopy(const std::string& baseKey, const std::string& text) {
    std::string key = baseKey;
    // Walks to the first key that is free or already holds this text. If the base holds something
    // else and _2 is free, the text goes to _2, so older copies are not overwritten.
    for (int n = 2;; ++n) {
        const std::optional<std::string> held = engine::Prefs::GetText(key);
        if (!held || *held == text) break;
        key = baseKey + "_" + std::to_string(n);
    }
    if (engine::Prefs::GetText(key) == text) return key;
    // An empty result means the store refused the write.
    return engine::Prefs::SetString(key, text) ? key : std::string();
}

}  // namespace game
