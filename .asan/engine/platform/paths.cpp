/*
 * Works out the folders the game reads from and writes to, from environment variables, the running
 * executable's location and values set by the app. The data and assets folders live in two
 * file-level strings shared by the static methods. An empty data folder means not chosen yet, so a
 * setter call made before the first read keeps the default folder from being created.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {
std::string g_dataDir;
std::string g_assetsDir = "assets";

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/stuntbike";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/stuntbike";
    return "stuntbike-data";
}
}  // namespace

const std::string& Paths::dataDir() {
    // Later calls skip the creation attempt; if it fails, the path is still returned and only the
    // log tells.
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

std::string Paths::InstalledAssetsDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Two steps up from the executable: /usr/bin/game gives /usr, then /usr/share/stuntbike.
    const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "stuntbike";
    // The initial progress is the one file every run reads: its presence marks a real install.
    if (!std::filesystem::is_regular_file(share / "progress" / "initial_progress.json", ec))
        return {};
    return share.string();
}

namespace {
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs ("$HOME/Pictures" or an absolute path).
std::string UserDirsPictures() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && *config ? std::string(config) : HomeDir() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The key must start the line, so commented-out entries are skipped; a missing file yields
        // no lines and ends in the empty result.
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        // Drops the five characters of $HOME: with HOME=/home/me, "$HOME/Pictures" becomes
        // /home/me/Pictures.
        if (value.rfind("$HOME", 0) == 0) value = HomeDir() + value.substr(5);
        // A relative result, as when HOME is unset, counts as none, so PicturesDir falls through
        // to its default.
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}
}  // namespace

std::string Paths::PicturesDir() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (std::string dir = UserDirsPictures(); !dir.empty()) return dir;
    return HomeDir() + "/Pictures";
}

}  // namespace engine
