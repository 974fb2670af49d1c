#pragma once
// Saving the progress record: the whole record as one JSON text under "prefsData". Every part
// of the game that changes the record and wants the change kept calls SaveProgress().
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
}  // namespace prefkeys

// Stores `record` (by default the shared one). Returns false, with a log line, when the store
// refused the write or when saving is held (see HoldSaves); the stored text is then unchanged.
bool SaveProgress(const PrefrencesManager& record);
bool SaveProgress();

// While held, saves are refused: used when a damaged stored text could not be kept aside, so
// the defaults in memory never overwrite the player's only copy.
void HoldSaves(bool hold);
bool savesHeld();

}  // namespace game
