#pragma once
// Editing keys the interface handles itself while a text field has focus. Everything else a
// keyboard or gamepad does reaches the widgets through named controls.
#include <optional>
#include <string_view>

namespace engine {

enum class UiKey { Backspace, Delete, Left, Right, Home, End, Return, Escape };

// "backspace", "delete", "left", "right", "home", "end", "return" (or "enter"), "escape";
// any letter case.
std::optional<UiKey> ParseUiKey(std::string_view name);

}  // namespace engine
