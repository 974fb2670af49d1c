#pragma once
// The current world's screen: the drawable size in pixels (1280x720 headless), and whether the
// game fills the display or sits in a window.
#include <functional>

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // Dots per inch of the display (96 where the platform does not say).
    static float dpi();
    static void SetDpi(float dpi);

    // Full screen or a window. With a window open a change applies at once; without one (headless)
    // the choice is only kept, for the window that opens later.
    static bool fullScreen();
    static void SetFullScreen(bool on);
    // The mode in effect at start, set without telling the listener.
    static void InitFullScreen(bool on);
    // The window's side: `apply` carries out a request and returns the mode in effect afterwards
    // (empty once the window is gone); NoteFullScreen reports a change the window made itself
    // (its F11 key).
    static void SetFullScreenHandler(std::function<bool(bool)> apply);
    static void NoteFullScreen(bool on);
    // Told of every change of the mode in effect, whoever made it.
    static void SetFullScreenListener(std::function<void(bool)> listener);
};

}  // namespace engine
