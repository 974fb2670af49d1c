#pragma once
// The SDL window with its GL context (OpenGL ES 3.0, or desktop GL 3.3 core where ES is not
// offered), and the event pump that feeds the frame's input.
//
// PumpEvents() turns SDL events into queued input (keys, mouse, fingers, gamepads) and calls
// the listener for the window's own happenings: a quit request (the close button), focus,
// minimise and restore, size changes. F11 toggles fullscreen. Pointer positions are in
// drawable pixels with the origin at the bottom-left. The platform's text input runs only
// while the input state says text is wanted (InputState::SetTextInputWanted).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/input_state.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

struct WindowConfig {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    int minWidth = 640;
    int minHeight = 360;
    bool vsync = true;
};

class WindowListener {
  public:
    virtual ~WindowListener() = default;
    virtual void OnQuitRequested() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnMinimised(bool /*minimised*/) {}
    virtual void OnResized(int /*drawableWidth*/, int /*drawableHeight*/) {}
};

class Window {
  public:
    // Null, with the reason in `error`, when there is no display or no GL context to be had.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // `input` may be null (events other than the window's own are then dropped).
    void PumpEvents(InputState* input, WindowListener& listener);
    // Blocks up to `ms` for the next event (used while minimised).
    void WaitForEvent(int ms);
    void SwapBuffers();

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool minimised() const { return minimised_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // "OpenGL ES 3.2 Mesa ...": what the context turned out to be.
    const std::string& glDescription() const { return glDescription_; }

  private:
    Window() = default;
    void RefreshSize();
    Vector2 ToPixels(float windowX, float windowY) const;
    int FingerSlot(std::int64_t fingerId, bool create);
    void HandleAxis(int axis, int value, InputState* input);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool controllersReady_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool textInput_ = false;  // the platform's text input is on
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    std::string glDescription_;
    std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger id -> our pointer id
    std::vector<_SDL_GameController*> controllers_;
    bool axisDown_[6] = {};  // LeftTrigger, RightTrigger, stick left, right, up, down
};

}  // namespace engine
