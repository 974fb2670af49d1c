/*
 * Maps keys and gamepad buttons to control names through two arrays indexed by the enum value.
 * Each slot holds an index into the shared list of names, or -1 when unbound, so looking up a
 * key's control is a single array read. Binding adds a name the first time it is seen, and the
 * reverse queries scan the arrays for a matching index.
 */
#include "engine/window/binding_table.h"

namespace engine {

BindingTable::BindingTable() {
    keyControl_.fill(-1);
    buttonControl_.fill(-1);
}

// The order of first mention fixes the indices: "accelerate" is 0, "brake" 1, and so on to "pause"
// at 6. Later lines with the same name reuse its index.
BindingTable BindingTable::Defaults() {
    BindingTable t;
    t.Bind(KeyCode::RightArrow, "accelerate");
    t.Bind(KeyCode::W, "accelerate");
    t.Bind(KeyCode::LeftArrow, "brake");
    t.Bind(KeyCode::S, "brake");
    t.Bind(KeyCode::A, "leanBack");
    t.Bind(KeyCode::Q, "leanBack");
    t.Bind(KeyCode::D, "leanForward");
    t.Bind(KeyCode::E, "leanForward");
    t.Bind(KeyCode::Space, "jump");
    t.Bind(KeyCode::LeftShift, "nitro");
    t.Bind(KeyCode::RightShift, "nitro");
    t.Bind(KeyCode::Escape, "pause");
    t.Bind(GamepadButton::RightTrigger, "accelerate");
    t.Bind(GamepadButton::DpadUp, "accelerate");
    t.Bind(GamepadButton::LeftTrigger, "brake");
    t.Bind(GamepadButton::DpadDown, "brake");
    t.Bind(GamepadButton::LeftStickLeft, "leanBack");
    t.Bind(GamepadButton::DpadLeft, "leanBack");
    t.Bind(GamepadButton::LeftStickRight, "leanForward");
    t.Bind(GamepadButton::DpadRight, "leanForward");
    t.Bind(GamepadButton::A, "jump");
    t.Bind(GamepadButton::X, "nitro");
    t.Bind(GamepadButton::RightShoulder, "nitro");
    t.Bind(GamepadButton::Start, "pause");
    return t;
}

// Reusing an existing entry keeps names unique, so all keys and buttons for one control share one
// index.
int BindingTable::AddControl(std::string_view control) {
    const int existing = FindControl(control);
    if (existing >= 0) return existing;
    controls_.emplace_back(control);
    return static_cast<int>(controls_.size()) - 1;
}

int BindingTable::FindControl(std::string_view control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == control) return static_cast<int>(i);
    return -1;
}

void BindingTable::Bind(KeyCode key, std::string_view control) {
    const auto i = static_cast<std::size_t>(key);
    // The range check comes before AddControl, so a refused key leaves no unused name behind.
    if (key == KeyCode::None || i >= keyControl_.size()) return;
    // Overwriting the slot is what moves a key to another control. Slots are 16 bits wide, so
    // control indices must not exceed 32767.
    keyControl_[i] = static_cast<std::int16_t>(AddControl(control));
}

void BindingTable::Bind(GamepadButton button, std::string_view control) {
    const auto i = static_cast<std::size_t>(button);
    if (i >= buttonControl_.size()) return;
    buttonControl_[i] = static_cast<std::int16_t>(AddControl(control));
}

// Only the slot is reset. The name stays in the list even if nothing drives it any more, since
// removing it would shift the indices of later controls.
void BindingTable::Unbind(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    if (i < keyControl_.size()) keyControl_[i] = -1;
}

void BindingTable::Unbind(GamepadButton button) {
    const auto i = static_cast<std::size_t>(button);
    if (i < buttonControl_.size()) buttonControl_[i] = -1;
}

// Names and slots must be cleared together, or a slot would point at a missing or different name.
// Indices kept by callers are void afterwards.
void BindingTable::Clear() {
    controls_.clear();
    keyControl_.fill(-1);
    buttonControl_.fill(-1);
}

int BindingTable::ControlOf(KeyCode key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < keyControl_.size() ? keyControl_[i] : -1;
}

int BindingTable::ControlOf(GamepadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return i < buttonControl_.size() ? buttonControl_[i] : -1;
}

std::vector<KeyCode> BindingTable::KeysFor(std::string_view control) const {
    std::vector<KeyCode> out;
    const int c = FindControl(control);
    // The test on `c` matters: an unknown name gives -1, which would otherwise match every unbound
    // slot. Keys come out in ascending enum order.
    for (std::size_t i = 0; c >= 0 && i < keyControl_.size(); ++i)
        if (keyControl_[i] == c) out.push_back(static_cast<KeyCode>(i));
    return out;
}

std::vector<GamepadButton> BindingTable::ButtonsFor(std::string_view control) const {
    std::vector<GamepadButton> out;
    const int c = FindControl(control);
    for (std::size_t i = 0; c >= 0 && i < buttonControl_.size(); ++i)
        if (buttonControl_[i] == c) out.push_back(static_cast<GamepadButton>(i));
    return out;
}

}  // namespace engine
