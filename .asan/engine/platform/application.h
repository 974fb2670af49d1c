#pragma once
// What the operating system offers the game: its version, quitting, opening web addresses,
// keeping the screen awake. All state is process-wide, as the engine's Application is.
#include <functional>
#include <string>

namespace engine {

class Application {
  public:
    static const std::string& version();
    static void SetVersion(std::string version);

    // Asks the run loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();

    // Opens an http(s) address in the user's browser. Any other scheme (file:, javascript:,
    // a bare path, a command) is refused with a log line: the addresses come from settings
    // and content that the game does not fully control. Returns true when handed over.
    static bool OpenURL(const std::string& url);
    // Replaces how addresses are opened (tests, headless runs). The default starts the
    // desktop's opener (xdg-open) directly, without a shell.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    static bool IsOpenableUrl(const std::string& url);

    // Whether the display should stay on while the game runs (read by the window).
    static void SetKeepScreenAwake(bool on);
    static bool keepScreenAwake();
};

}  // namespace engine
