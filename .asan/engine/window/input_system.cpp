/*
 * Turns the key and button edges of InputState into control downs and ups by counting how many
 * held inputs map to each control. BeginFrame applies the device queue, delivers ups left over
 * from a table change, then walks the edges; Deliver records each change and calls the listeners.
 */
#include "engine/window/input_system.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {
InputSystem* g_active = nullptr;
}

InputSystem::InputSystem(BindingTable bindings) : bindings_(std::move(bindings)) {
    held_.assign(static_cast<std::size_t>(bindings_.controlCount()), 0);
    controlEvents_.reserve(16);
    previous_ = g_active;
    g_active = this;
}

InputSystem::~InputSystem() {
    if (g_active == this) g_active = previous_;
}

InputSystem* InputSystem::active() {
    return g_active;
}

// Names are copied before the table is replaced, since the old table's strings go away with it.
// Counts restart at 0, so a key held across the change acts on the new table only after it is
// released and pressed again.
void InputSystem::SetBindings(BindingTable bindings) {
    // Controls held now go up under their old names, next frame.
    for (std::size_t c = 0; c < held_.size(); ++c)
        if (held_[c] > 0) pendingNames_.push_back(bindings_.controlName(static_cast<int>(c)));
    bindings_ = std::move(bindings);
    held_.assign(static_cast<std::size_t>(bindings_.controlCount()), 0);
}

void InputSystem::AddControlListener(ControlListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void InputSystem::RemoveControlListener(ControlListener* listener) {
    // Leaves a null instead of erasing, which would shift the entries Deliver is walking;
    // BeginFrame drops the nulls at its end.
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<ControlListener*>(nullptr));
}

bool InputSystem::IsControlHeld(std::string_view control) const {
    const int c = bindings_.FindControl(control);
    return c >= 0 && held_[static_cast<std::size_t>(c)] > 0;
}

void InputSystem::Deliver(const ControlEvent& e) {
    controlEvents_.push_back(e);
    // Index loop: a listener may add or remove listeners while we call them.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        ControlListener* l = listeners_[i];
        if (!l) continue;
        auto call = [&] {
            if (e.down)
                l->OnControlDown(*e.name);
            else
                l->OnControlUp(*e.name);
        };
        if (World* w = World::current())
            w->Guard(nullptr, e.down ? "OnControlDown" : "OnControlUp", call);
        else
            call();
    }
}

void InputSystem::BeginFrame() {
    state_.BeginFrame();
    controlEvents_.clear();
    // Events point at the strings in deliveredNames_, so they must stay put while SetBindings may
    // add to pendingNames_.
    deliveredNames_.clear();
    deliveredNames_.swap(pendingNames_);
    for (const std::string& name : deliveredNames_)
        Deliver({-1, &name, false});
    for (const InputEdge& edge : state_.edges()) {
        const int c =
            edge.isKey ? bindings_.ControlOf(edge.key()) : bindings_.ControlOf(edge.button());
        if (c < 0) continue;
        int& held = held_[static_cast<std::size_t>(c)];
        // With two keys on one control the count goes 0, 1, 2, 1, 0: a down is sent on the first
        // step and an up on the last. The held > 0 test ignores an up whose down was counted under
        // an earlier table.
        if (edge.down) {
            if (held++ == 0) Deliver({c, &bindings_.controlName(c), true});
        } else if (held > 0 && --held == 0) {
            Deliver({c, &bindings_.controlName(c), false});
        }
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

}  // namespace engine
