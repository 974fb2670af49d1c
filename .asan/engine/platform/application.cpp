/*
 * Keeps the process-wide application settings in one state object and opens web addresses. An
 * address must pass the URL check, then goes to the installed opener if there is one, otherwise to
 * a spawned xdg-open. Quitting and keeping the screen awake are plain flags here, stored for other
 * code to poll; a quit request stays set until it is cleared.
 */
#include "engine/platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>

#include "engine/base/log.h"

extern char** environ;

namespace engine {
namespace {

#ifndef STUNTBIKE_VERSION
#define STUNTBIKE_VERSION "0.0.0"
#endif

struct State {
    std::string version = STUNTBIKE_VERSION;
    bool quit = false;
    bool keepAwake = false;
    Application::UrlOpener opener;
};

// Built on first use, so a call made while other files' statics are being initialised still finds
// it ready.
State& S() {
    static State s;
    return s;
}

bool SpawnOpener(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log("No desktop to open " + url + " in");
        return false;
    }
    // argv, not a shell line: the address cannot become a command.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    // Zero means the process was started, not that a page was opened.
    if (rc != 0) {
        Log("Could not start xdg-open for " + url);
        return false;
    }
    return true;
}

}  // namespace

const std::string& Application::version() {
    return S().version;
}
void Application::SetVersion(std::string version) {
    S().version = std::move(version);
}
void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}
void Application::ClearQuitRequest() {
    S().quit = false;
}
void Application::SetUrlOpener(UrlOpener opener) {
    S().opener = std::move(opener);
}
void Application::SetKeepScreenAwake(bool on) {
    S().keepAwake = on;
}
bool Application::keepScreenAwake() {
    return S().keepAwake;
}

bool Application::IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log("Refused to open address: " + url);
        return false;
    }
    Log("Opening " + url);
    return S().opener ? S().opener(url) : SpawnOpener(url);
}

}  // namespace engine
