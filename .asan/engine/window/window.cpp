/*
 * Opens an SDL window with an OpenGL context and feeds the platform's events to the engine. Create
 * must succeed before anything else can be used; after that PumpEvents drains SDL's queue, sending
 * device events to an InputState as queued input and window events straight to the listener.
 * Positions leave here in drawable pixels with the origin at the bottom left, so the sizes kept by
 * RefreshSize underlie the pointer coordinates. The finger slots and axis states live across
 * pumps, because SDL reports changes and not whole states.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/window/sdl_keys.h"

namespace engine {
namespace {
// Triggers and the stick count as pressed past half-way and released below 30%, so a resting
// stick does not chatter.
constexpr int kAxisPress = 16384;
constexpr int kAxisRelease = 9830;

// Tries one kind of context: OpenGL ES 3.0 when es is true, otherwise core profile 3.3. On failure
// it fills error and leaves window null, so the caller can try again with the other kind.
bool MakeWindow(const WindowConfig& c, bool es, SDL_Window*& window, SDL_GLContext& context,
                std::string& error) {
    // Attributes are global to SDL and are read when the window and context are created, so they
    // are reset and set before both. Without the reset a second try would start from the first
    // one's values.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why both sizes are tracked.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, c.width), std::max(1, c.height), flags);
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        // The caller passes its own window_ member by reference, so it must not keep pointing at
        // the destroyed window.
        window = nullptr;
        return false;
    }
    return true;
}

// When known comes back false the returned A is only a filler; check known before using the
// result.
GamepadButton FromSdlButton(Uint8 b, bool& known) {
    known = true;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            known = false;
            return GamepadButton::A;
    }
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string& error) {
    // Touches must not also arrive as mouse clicks, nor clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a player would wait at an
    // invisible game. Those drivers are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found";
        return nullptr;
    }
    // Once video works, it and the GL library stay loaded for the life of the process: a new
    // window opens faster, and GL drivers that do not unload cleanly (Mesa's keep allocations
    // reachable only from their own globals) are never unloaded.
    static bool kept = false;
    // SDL counts subsystem starts, so this second one is what keeps video running after ~Window
    // gives back the first.
    if (!kept && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        kept = true;
        SDL_GL_LoadLibrary(nullptr);
    }
    std::unique_ptr<Window> w(new Window());
    SDL_GLContext context = nullptr;
    std::string esError;
    // ES is tried first and core OpenGL second. If both fail, the two messages are joined with ";
    // " unless they are the same.
    if (!MakeWindow(config, true, w->window_, context, esError)) {
        std::string glError;
        if (!MakeWindow(config, false, w->window_, context, glError)) {
            error = esError == glError ? esError : esError + "; " + glError;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    w->context_ = context;
    // The swap interval and the glGetString calls below act on the current context, so this comes
    // before them.
    SDL_GL_MakeCurrent(w->window_, context);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(w->window_, std::max(1, config.minWidth),
                             std::max(1, config.minHeight));
    w->fullscreen_ = config.fullscreen;
    // A failure here does not stop the window from opening; the flag tells the destructor whether
    // there is a start to balance.
    w->controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Text input (and a phone's on-screen keyboard) only while a text field asks for it.
    SDL_StopTextInput();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glDescription_ =
        std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
    // Fills in the sizes now, so they are usable before the first event is pumped.
    w->RefreshSize();
    return w;
}

// Tears down in reverse order of need: controllers before their subsystem, the GL context before
// its window, and video last.
Window::~Window() {
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // Falls back to the window size, and to at least 1, so the drawable size is positive for
    // whoever divides by it or passes it on.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = std::max(1, windowWidth_);
        drawableHeight_ = std::max(1, windowHeight_);
    }
}

// Scales window units to drawable pixels and flips Y, since SDL counts down from the top. With an
// 800 x 600 window and a 1600 x 1200 drawable, (100, 50) becomes (200, 1100). A window size of 0
// uses a scale of 1 to avoid dividing by zero.
Vector2 Window::ToPixels(float x, float y) const {
    const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1.0f;
    const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// Maps SDL's finger id to a small number that stays the same until the finger lifts. With create
// false an unknown finger gives -1 and nothing is stored.
int Window::FingerSlot(std::int64_t fingerId, bool create) {
    for (const auto& [sdl, ours] : fingers_)
        if (sdl == fingerId) return ours;
    if (!create) return -1;
    // Looks for the lowest free number: if slots 0 and 1 are taken and 0 lifts, the next finger
    // gets 0 while the other keeps 1.
    int slot = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == slot; }))
        ++slot;
    fingers_.emplace_back(fingerId, slot);
    return slot;
}

// Turns an analogue axis into button downs and ups. SDL sends many values while a stick moves, but
// edge queues a change only when the pressed state flips.
void Window::HandleAxis(int axis, int value, InputState* input) {
    auto edge = [&](int index, bool pressedNow, GamepadButton button) {
        if (axisDown_[index] == pressedNow) return;
        axisDown_[index] = pressedNow;
        if (input) input->QueueButton(button, pressedNow);
    };
    // The threshold depends on the present state: 17000 presses, 12000 then stays pressed, and
    // 9830 releases. Coming up from rest, 12000 would not press.
    auto judge = [&](int index, int v) {
        return axisDown_[index] ? v > kAxisRelease : v > kAxisPress;
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            edge(0, judge(0, value), GamepadButton::LeftTrigger);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            edge(1, judge(1, value), GamepadButton::RightTrigger);
            break;
        // One axis drives two opposite buttons by judging the value and its negative. A jump from
        // full left to full right queues the Left up before the Right down. The value is an int
        // here, so negating -32768 does not overflow.
        case SDL_CONTROLLER_AXIS_LEFTX:
            edge(2, judge(2, -value), GamepadButton::LeftStickLeft);
            edge(3, judge(3, value), GamepadButton::LeftStickRight);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's Y grows downwards
            edge(4, judge(4, -value), GamepadButton::LeftStickUp);
            edge(5, judge(5, value), GamepadButton::LeftStickDown);
            break;
        default:
            break;
    }
}

// Runs SDL's queue until it is empty. Listener calls happen at once, inside the loop, while input
// is merely queued and takes effect at the next InputState::BeginFrame. A null input still lets
// window events through.
void Window::PumpEvents(InputState* input, WindowListener& listener) {
    // Compares the wish with the last applied setting, so SDL is told only when it changes.
    const bool wantText = input && input->textInputWanted();
    if (wantText != textInput_) {
        textInput_ = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                listener.OnQuitRequested();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL also sends SDL_QUIT when the last window closes, so one close can call
                    // OnQuitRequested twice.
                    case SDL_WINDOWEVENT_CLOSE:
                        listener.OnQuitRequested();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        listener.OnFocusChanged(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (input) input->ReleaseAll();
                        // Fingers still on the screen lose their slots; their later moves and ups
                        // find none and are dropped until they touch again.
                        fingers_.clear();
                        listener.OnFocusChanged(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // minimised_ filters repeats, so the listener hears real changes only.
                        // Several of the events below can follow one restore.
                        if (!minimised_) {
                            minimised_ = true;
                            listener.OnMinimised(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised_) {
                            minimised_ = false;
                            listener.OnMinimised(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The sizes are refreshed first, so the listener gets the new drawable
                        // size and later pointer positions use it.
                        RefreshSize();
                        listener.OnResized(drawableWidth_, drawableHeight_);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Skips the system's key repeat, which would otherwise flip full screen again and
                // again while F11 is held.
                if (e.key.repeat) break;
                const KeyCode key = KeyFromSdl(e.key.keysym.sym);
                // F11 is handled here and still queued below, so bindings see it as well.
                if (e.type == SDL_KEYDOWN && key == KeyCode::F11) SetFullscreen(!fullscreen_);
                if (input) input->QueueKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                if (input && textInput_) input->QueueText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !input) break;
                input->QueuePointer(
                    kLeftMouseId, PointerPhase::Move,
                    ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || !input) break;
                // Real mouse ids are negative, so 0 can mark the other buttons, which are ignored.
                int id = 0;
                if (e.button.button == SDL_BUTTON_LEFT) id = kLeftMouseId;
                if (e.button.button == SDL_BUTTON_RIGHT) id = kRightMouseId;
                if (e.button.button == SDL_BUTTON_MIDDLE) id = kMiddleMouseId;
                if (id == 0) break;
                input->QueuePointer(
                    id, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    false);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN;
                // Only a touch-down may claim a slot; a move or an up from a finger without one
                // ends here.
                const int slot = FingerSlot(e.tfinger.fingerId, down);
                if (slot < 0) break;
                // SDL gives finger positions as fractions of the window, not in window units, so
                // ToPixels does not fit. On a 1600 x 1200 drawable, (0.25, 0.25) becomes (400,
                // 900).
                const Vector2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                                (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
                const PointerPhase phase =
                    down ? PointerPhase::Down
                         : (e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move);
                if (input) input->QueuePointer(slot, phase, p, true);
                // The slot is freed after the up is queued, so the up carries the right number. A
                // new finger may reuse it in the same pump, because the queue keeps the order.
                if (e.type == SDL_FINGERUP)
                    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                                  [&](const auto& f) {
                                                      return f.first == e.tfinger.fingerId;
                                                  }),
                                   fingers_.end());
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event which is a device index, as SDL_GameControllerOpen expects; in the
                // removal event below it is an instance id, hence the comparison through the
                // joystick.
                if (SDL_IsGameController(e.cdevice.which))
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                        controllers_.push_back(c);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                    SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
                    if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        controllers_.erase(it);
                        // Leaves the loop at once, because erase has made the iterator invalid.
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool known = false;
                const GamepadButton b = FromSdlButton(e.cbutton.button, known);
                if (known && input) input->QueueButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                HandleAxis(e.caxis.axis, e.caxis.value, input);
                break;
            default:
                break;
        }
    }
}

void Window::WaitForEvent(int ms) {
    // With a null event pointer SDL leaves the event in its queue, so the next PumpEvents still
    // sees it. The wait ends after ms milliseconds if nothing arrives.
    SDL_WaitEventTimeout(nullptr, ms);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    // fullscreen_ changes only on success, so the F11 toggle keeps working from the real mode. The
    // sizes are refreshed either way.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    RefreshSize();
}

}  // namespace engine
