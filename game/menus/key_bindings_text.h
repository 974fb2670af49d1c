#pragma once
// The key bindings as the settings show them: one row per control, its name and the keys and pad
// buttons that drive it, read from the bindings the game plays with so the list cannot drift.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class BindingTable;
}  // namespace engine

namespace game {

struct KeyBindingRow {
    std::string control;  // "ACCELERATE"
    std::string keys;     // "Right Arrow, W   pad: Right Trigger, D-pad Up"
};

// The riding controls first, in the order of the on-screen buttons, then any other control;
// a control with nothing bound says so.
std::vector<KeyBindingRow> KeyBindingRows(const engine::BindingTable& bindings);

// "RightArrow" -> "Right Arrow", "DpadUp" -> "D-pad Up".
std::string ReadableKeyName(std::string_view name);

}  // namespace game
