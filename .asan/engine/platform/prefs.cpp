#include "engine/platform/prefs.h"

#include <memory>

#include "engine/base/log.h"

namespace engine {
namespace {
std::unique_ptr<PreferenceStore> g_store;
}  // namespace

void Prefs::Open(const std::filesystem::path& dataDir) {
    g_store.reset();  // the old store lets go of its file before the new one opens it
    g_store = std::make_unique<PreferenceStore>(dataDir);
}

void Prefs::OpenInMemory() {
    g_store.reset();
    g_store = std::make_unique<PreferenceStore>();
}

void Prefs::Close() {
    g_store.reset();
}

PreferenceStore& Prefs::Store() {
    if (!g_store) {
        Log("Preferences used before a store was opened; keeping them in memory");
        g_store = std::make_unique<PreferenceStore>();
    }
    return *g_store;
}

}  // namespace engine
