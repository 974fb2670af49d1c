/*
 * Matches a lowercased copy of the name against a fixed list, so "ENTER" and "Return" give the
 * same key; an unknown or empty name gives nullopt.
 */
#include "engine/ui/ui_key.h"

#include <cctype>
#include <string>

namespace engine {

std::optional<UiKey> ParseUiKey(std::string_view name) {
    std::string n;
    for (char c : name)
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (n == "backspace") return UiKey::Backspace;
    if (n == "delete") return UiKey::Delete;
    if (n == "left") return UiKey::Left;
    if (n == "right") return UiKey::Right;
    if (n == "home") return UiKey::Home;
    if (n == "end") return UiKey::End;
    if (n == "return" || n == "enter") return UiKey::Return;
    if (n == "escape") return UiKey::Escape;
    return std::nullopt;
}

}  // namespace engine
