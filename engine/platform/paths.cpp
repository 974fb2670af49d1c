/*
 * Holds the data and assets folders for the whole process, working out the data folder on first
 * use unless one was set.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {
std::string g_dataDir;
std::string g_assetsDir = "assets";

std::string DefaultDataDir() {
    // An empty variable counts as unset; the last resort is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/stuntbike";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/stuntbike";
    return "stuntbike-data";
}
}  // namespace

const std::string& Paths::dataDir() {
    // Empty means not chosen yet. If creation fails, the path is still returned.
    if (g_dataDir.empty()) {
        g_dataDir = DefaultDataDir();
        EnsureDir(g_dataDir);
    }
    return g_dataDir;
}

void Paths::SetDataDir(std::string dir) {
    g_dataDir = std::move(dir);
    EnsureDir(g_dataDir);
}

bool Paths::EnsureDir(const std::string& dir) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; an existing folder counts as
    // success.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log("Cannot create folder " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

const std::string& Paths::assetsDir() {
    return g_assetsDir;
}
void Paths::SetAssetsDir(std::string dir) {
    g_assetsDir = std::move(dir);
}

}  // namespace engine
