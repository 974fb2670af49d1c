#pragma once
// Receives the named controls that keys and gamepad buttons drive (see BindingTable). The
// interface implements this and presses or releases its widget of the same name.
#include <string>

namespace engine {

class ControlListener {
  public:
    virtual ~ControlListener() = default;
    virtual void OnControlDown(const std::string& control) = 0;
    virtual void OnControlUp(const std::string& control) = 0;
};

// One control changing, in the order it happened within the frame.
struct ControlEvent {
    int control = -1;  // index in the binding table
    const std::string* name = nullptr;
    bool down = false;
};

}  // namespace engine
