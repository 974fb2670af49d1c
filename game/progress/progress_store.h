#pragma once
// Saving the progress record: the whole record as one JSON text under "prefsData". Every part
// of the game that changes the record and wants the change kept calls SaveProgress().
//
// A record is saved only once the stored progress has been loaded into it (or the first-run
// defaults or the conversion of older progress were applied): until then it holds the game's
// initial content, and saving that would replace the player's progress. Whatever reads the
// record when its scene is created calls EnsureProgressLoaded() first.
#include <optional>
#include <string>

namespace game {

struct PrefrencesManager;

namespace prefkeys {
inline constexpr const char* kPrefsData = "prefsData";
inline constexpr const char* kPrefsDataCity = "prefsDatacity";
inline constexpr const char* kPrefrenceApi = "PrefrenceAPI";
inline constexpr const char* kCoins = "coins";
// Where a stored text that could not be read is kept before anything overwrites it.
inline constexpr const char* kUnreadableBackup = "prefsData_unreadable";
// Where the stored text is kept before the conversion of older progress replaces it.
inline constexpr const char* kBeforeConversionBackup = "prefsData_beforeConversion";
// 1 once the player chose a graphics quality in the settings: the record's `lastQuality` then
// holds that choice, not a default (the first-run defaults and the reset write one).
inline constexpr const char* kQualityChosen = "QualityChosen";
}  // namespace prefkeys

// Stores `record` (by default the shared one). Returns false, with a log line, when the store
// refused the write, when saving is held (see HoldSaves) or when the stored progress was never
// loaded; the stored text is then unchanged.
bool SaveProgress(const PrefrencesManager& record);
bool SaveProgress();

// Loads the stored progress into the shared record (first-run defaults on a fresh install, the
// conversion of older progress) unless that already happened in this process.
void EnsureProgressLoaded();
// Whether the shared record holds the stored progress. MarkProgressLoaded(false) makes the
// record count as never loaded again (a new process, in tests).
bool progressLoaded();
void MarkProgressLoaded(bool loaded = true);
// True after a save that did not reach the store, until one does.
bool progressUnsaved();

// A level (and, when `mode` is 1..4, a mode) chosen for this run only (from the command line):
// from now on, reading the stored progress puts this selection over the stored one, and saves
// store the selection that was read, so the player's own choice stays as it was.
// ApplyRunSelection does the first part on a record just read (and on the shared record when
// the choice is made).
void SetRunSelection(int environment, int level, int mode = 0);
void ApplyRunSelection(PrefrencesManager& record);

// The graphics quality the player chose is the record's `qualitySetting.lastQuality`; the game
// draws at it from the first reading of the stored progress in a process (ApplyStoredQuality),
// once "QualityChosen" says it is a choice.
// A level given for this run only (from the command line) is drawn instead, and the stored
// choice is neither applied nor replaced by what the run draws at.
void SetRunQuality(std::optional<int> level);  // nullopt: none (the stored choice again)
bool runQualitySet();
void ApplyStoredQuality(const PrefrencesManager& record);

// While held, saves are refused: used when a damaged stored text could not be kept aside, so
// the defaults in memory never overwrite the player's only copy.
void HoldSaves(bool hold);
bool savesHeld();

// Keeps `text` under `baseKey` (or "<baseKey>_2", "_3", ... when that already holds something
// else; a key already holding the same text is reused). Returns the key used, or an empty
// string when the store refused the write.
std::string KeepCopy(const std::string& baseKey, const std::string& text);

}  // namespace game
