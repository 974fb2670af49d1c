#include "game/progress/progress_store.h"

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "game/progress/prefrences_manager.h"

namespace game {
namespace {
bool g_hold = false;
}

bool SaveProgress(const PrefrencesManager& record) {
    if (g_hold) {
        engine::Log("Progress not saved: the stored progress could not be backed up");
        return false;
    }
    const std::string text = engine::ToJson(record);
    if (!engine::Prefs::SetString(prefkeys::kPrefsData, text)) {
        engine::Log("Progress save failed; the last saved progress is kept");
        return false;
    }
    return true;
}

bool SaveProgress() {
    return SaveProgress(PrefrencesManager::Shared());
}

void HoldSaves(bool hold) {
    g_hold = hold;
}
bool savesHeld() {
    return g_hold;
}

}  // namespace game
