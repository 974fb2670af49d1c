/*
 * Builds the list in two passes: a fixed table gives the riding controls their order and labels,
 * then the bindings are walked for controls not in that table, whose labels are made from their
 * names. KeysOf joins the keys and pad buttons of one control into a single text, after
 * ReadableKeyName has split each name into words.
 */
#include "game/menus/key_bindings_text.h"

#include <cctype>
#include <string_view>

#include "engine/window/binding_table.h"

namespace game {
namespace {

struct Known {
    const char* control;
    const char* label;
};
constexpr Known kKnown[] = {{"accelerate", "ACCELERATE"},
                            {"brake", "BRAKE"},
                            {"leanBack", "LEAN BACK"},
                            {"leanForward", "LEAN FORWARD"},
                            {"jump", "JUMP"},
                            {"nitro", "NITRO"},
                            {"pause", "PAUSE"}};

// Puts a space before each capital except a leading one: "leanBack" gives "LEAN BACK", but a run
// of capitals is pulled apart, "useHUD" giving "USE H U D".
std::string Upper(std::string_view s) {
    std::string out;
    for (char c : s) {
        // The cast matters: a negative char passed to isupper or toupper is undefined behaviour.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string KeysOf(const engine::BindingTable& t, std::string_view control) {
    std::string keys, pad;
    for (engine::KeyCode k : t.KeysFor(control))
        keys += (keys.empty() ? "" : ", ") + ReadableKeyName(engine::KeyName(k));
    for (engine::GamepadButton b : t.ButtonsFor(control))
        pad += (pad.empty() ? "" : ", ") + ReadableKeyName(engine::GamepadButtonName(b));
    // Past this test at least one list has text, so a control with pad buttons only gives "pad:
    // D-pad Up" without leading spaces.
    if (keys.empty() && pad.empty()) return "not bound";
    if (pad.empty()) return keys;
    return (keys.empty() ? "" : keys + "   ") + "pad: " + pad;
}

}  // namespace

std::string ReadableKeyName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A new word at each capital that follows a small letter or a digit.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += c;
    }
    // Runs after the split, when "DpadUp" is already "Dpad Up"; replacing the first four letters
    // then gives "D-pad Up".
    if (out.rfind("Dpad", 0) == 0) out.replace(0, 4, "D-pad");
    return out;
}

std::vector<KeyBindingRow> KeyBindingRows(const engine::BindingTable& bindings) {
    std::vector<KeyBindingRow> rows;
    for (const Known& k : kKnown)
        rows.push_back({k.label, KeysOf(bindings, k.control)});
    for (int i = 0; i < bindings.controlCount(); ++i) {
        const std::string& name = bindings.controlName(i);
        // The match is exact and case-sensitive, so a control spelled differently from the table
        // gets a second row of its own.
        bool known = false;
        for (const Known& k : kKnown)
            known = known || name == k.control;
        if (!known) rows.push_back({Upper(name), KeysOf(bindings, name)});
    }
    return rows;
}

}  // namespace game
