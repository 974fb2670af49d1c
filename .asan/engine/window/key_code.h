#pragma once
// Keys and gamepad buttons by name, independent of the platform layer.
#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Gamepad buttons; the triggers and the left stick's directions act as buttons too (pressed
// past half-way).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    LeftStickLeft,
    LeftStickRight,
    LeftStickUp,
    LeftStickDown,
    Count
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// "Space", "LeftShift", "A", ... ("None" for out-of-range values).
std::string_view KeyName(KeyCode key);
std::string_view GamepadButtonName(GamepadButton button);

}  // namespace engine
