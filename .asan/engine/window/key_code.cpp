/*
 * Gives keys and gamepad buttons their text names by using the enum value as an index into a fixed
 * table. The tables and the enums must keep the same order, since nothing checks that they match.
 */
#include "engine/window/key_code.h"

namespace engine {
namespace {
// Entry n names the KeyCode with value n: A to Z sit at 1 to 26, Alpha0 to Alpha9 at 27 to 36, and
// Space at 37. A key inserted into the enum needs its name at the same place, or the later names
// shift by one. Too few names still compile and leave empty ones at the end; too many do not
// compile.
constexpr std::string_view kKeyNames[kKeyCount] = {"None",       "A",           "B",
                                                   "C",          "D",           "E",
                                                   "F",          "G",           "H",
                                                   "I",          "J",           "K",
                                                   "L",          "M",           "N",
                                                   "O",          "P",           "Q",
                                                   "R",          "S",           "T",
                                                   "U",          "V",           "W",
                                                   "X",          "Y",           "Z",
                                                   "Alpha0",     "Alpha1",      "Alpha2",
                                                   "Alpha3",     "Alpha4",      "Alpha5",
                                                   "Alpha6",     "Alpha7",      "Alpha8",
                                                   "Alpha9",     "Space",       "Return",
                                                   "Escape",     "Backspace",   "Tab",
                                                   "Delete",     "LeftArrow",   "RightArrow",
                                                   "UpArrow",    "DownArrow",   "LeftShift",
                                                   "RightShift", "LeftControl", "RightControl",
                                                   "LeftAlt",    "RightAlt",    "F1",
                                                   "F2",         "F3",          "F4",
                                                   "F5",         "F6",          "F7",
                                                   "F8",         "F9",          "F10",
                                                   "F11",        "F12"};
// Starts at GamepadButton::A = 0, with no "None" entry; LeftTrigger, for example, is 12. Order and
// length follow the enum, as above.
constexpr std::string_view kButtonNames[kGamepadButtonCount] = {"A",
                                                                "B",
                                                                "X",
                                                                "Y",
                                                                "Back",
                                                                "Start",
                                                                "LeftShoulder",
                                                                "RightShoulder",
                                                                "DpadUp",
                                                                "DpadDown",
                                                                "DpadLeft",
                                                                "DpadRight",
                                                                "LeftTrigger",
                                                                "RightTrigger",
                                                                "LeftStickLeft",
                                                                "LeftStickRight",
                                                                "LeftStickUp",
                                                                "LeftStickDown"};
}  // namespace

// Count itself (65) and larger values fall back to entry 0. The view points at a string literal,
// so it stays valid for the whole run.
std::string_view KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : kKeyNames[0];
}

// The fallback is spelled out because entry 0 here is "A", a real button; Count (18) gives "None".
std::string_view GamepadButtonName(GamepadButton button) {
    const int i = static_cast<int>(button);
    return i >= 0 && i < kGamepadButtonCount ? kButtonNames[i] : std::string_view("None");
}

}  // namespace engine
