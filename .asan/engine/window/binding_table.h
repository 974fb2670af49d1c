#pragma once
// Which keys and gamepad buttons drive which named interface controls. The interface registers
// its on-screen buttons under the same names, so a key works exactly like touching the button:
// the key's press arrives as the control's down, its release as the control's up.
//
// Defaults (Defaults()):
//   control        keys                    gamepad
//   "accelerate"   RightArrow, W           RightTrigger, DpadUp
//   "brake"        LeftArrow, S            LeftTrigger, DpadDown
//   "leanBack"     A, Q                    LeftStickLeft, DpadLeft
//   "leanForward"  D, E                    LeftStickRight, DpadRight
//   "jump"         Space                   A
//   "nitro"        LeftShift, RightShift   X, RightShoulder
//   "pause"        Escape                  Start
// A key or button drives at most one control; binding it again moves it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/window/key_code.h"

namespace engine {

class BindingTable {
  public:
    BindingTable();
    static BindingTable Defaults();

    void Bind(KeyCode key, std::string_view control);
    void Bind(GamepadButton button, std::string_view control);
    void Unbind(KeyCode key);
    void Unbind(GamepadButton button);
    void Clear();

    // Index of the control a key or button drives, or -1.
    int ControlOf(KeyCode key) const;
    int ControlOf(GamepadButton button) const;
    // Index of a control by name, or -1. Indices stay valid until Clear().
    int FindControl(std::string_view control) const;
    int controlCount() const { return static_cast<int>(controls_.size()); }
    const std::string& controlName(int index) const {
        return controls_.at(static_cast<std::size_t>(index));
    }
    std::vector<KeyCode> KeysFor(std::string_view control) const;
    std::vector<GamepadButton> ButtonsFor(std::string_view control) const;

  private:
    int AddControl(std::string_view control);

    std::vector<std::string> controls_;
    std::array<std::int16_t, kKeyCount> keyControl_;
    std::array<std::int16_t, kGamepadButtonCount> buttonControl_;
};

}  // namespace engine
