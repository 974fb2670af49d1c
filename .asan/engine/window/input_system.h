#pragma once
// The input step of the frame (Subsystem::BeginFrame): applies the queued device events to the
// frame's InputState, then turns key and gamepad changes into control downs and ups through
// the binding table. With several keys on one control (Right and W) the control goes down with
// the first and up with the last.
//
// Control changes are offered two ways: listeners (called during the input step) and the
// frame's list controlEvents(), for whoever prefers to poll. When focus is lost everything
// held is released, so a control never sticks down.
//
// The Input statics read the most recently constructed InputSystem that is still alive.
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/window/binding_table.h"
#include "engine/window/control_listener.h"
#include "engine/window/input_state.h"

namespace engine {

class InputSystem final : public Subsystem {
  public:
    explicit InputSystem(BindingTable bindings = BindingTable::Defaults());
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* active();

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }
    const BindingTable& bindings() const { return bindings_; }
    // Releases the controls held under the old table (their ups arrive next frame).
    void SetBindings(BindingTable bindings);

    void AddControlListener(ControlListener* listener);
    void RemoveControlListener(ControlListener* listener);
    // This frame's control changes; valid until the next input step or SetBindings.
    const std::vector<ControlEvent>& controlEvents() const { return controlEvents_; }
    bool IsControlHeld(std::string_view control) const;

    void BeginFrame() override;

  private:
    void Deliver(const ControlEvent& e);

    InputState state_;
    BindingTable bindings_;
    std::vector<int> held_;  // per control: how many of its keys and buttons are down
    std::vector<ControlEvent> controlEvents_;
    std::vector<std::string> pendingNames_;    // controls released by SetBindings, next frame
    std::vector<std::string> deliveredNames_;  // those delivered this frame (events point here)
    std::vector<ControlListener*> listeners_;
    InputSystem* previous_ = nullptr;
};

}  // namespace engine
