/*
 * Builds the progress record from the shipped JSON and owns the single process-wide copy. Shared()
 * creates that copy on first use, while ResetShared() refills it and clears the store's loaded and
 * hold marks, so saving is refused until the progress is marked loaded again.
 */
#include "game/progress/prefrences_manager.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/paths.h"
#include "game/progress/progress_store.h"

namespace game {
namespace {
std::unique_ptr<PrefrencesManager>& Instance() {
    static std::unique_ptr<PrefrencesManager> p;
    return p;
}
}  // namespace

float VolumeController::MusicFraction() const {
    return musicVolume / 100.0f;
}
// A fraction of 0.5 is stored as 50; nothing is clamped here.
void VolumeController::SetMusicFraction(float fraction) {
    musicVolume = fraction * 100.0f;
}

PrefrencesManager PrefrencesManager::InitialContent() {
    PrefrencesManager record;
    const std::string path = engine::Paths::assetsDir() + "/progress/initial_progress.json";
    std::ifstream in(path, std::ios::binary);
    // A missing file is logged and gives a record with the member defaults, so callers always
    // receive a usable object.
    if (!in) {
        engine::Log("Initial progress content missing: " + path);
        return record;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        engine::FromJsonOverwrite(text.str(), record);
    } catch (const engine::JsonRecordError& e) {
        engine::Log(std::string("Initial progress content unreadable: ") + e.what());
    }
    return record;
}

PrefrencesManager& PrefrencesManager::Shared() {
    auto& p = Instance();
    if (!p) p = std::make_unique<PrefrencesManager>(InitialContent());
    return *p;
}

void PrefrencesManager::ResetShared() {
    // The record is back to the initial content: it must be loaded again before it is saved.
    MarkProgressLoaded(false);
    HoldSaves(false);
    auto& p = Instance();
    // Assigning into the existing object keeps its address, so pointers taken from Shared()
    // earlier, such as CashManagerScript's, remain valid.
    if (p)
        *p = InitialContent();
    else
        p = std::make_unique<PrefrencesManager>(InitialContent());
}

}  // namespace game
