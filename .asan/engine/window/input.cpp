/*
 * Gives game code static access to the input state of the active InputSystem. Each call looks the
 * system up afresh through State() and keeps no copy, so a change of active system takes effect at
 * once. With none active, the queries answer as if nothing were pressed or touched.
 */
#include "engine/window/input.h"

#include <stdexcept>

#include "engine/window/input_system.h"

namespace engine {
namespace {
// Null when no system is active, so callers must test it before use.
const InputState* State() {
    const InputSystem* s = InputSystem::active();
    return s ? &s->state() : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return State() && State()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State() && State()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State() && State()->GetKeyUp(key);
}
bool Input::GetButton(GamepadButton b) {
    return State() && State()->GetButton(b);
}
bool Input::GetButtonDown(GamepadButton b) {
    return State() && State()->GetButtonDown(b);
}
bool Input::GetButtonUp(GamepadButton b) {
    return State() && State()->GetButtonUp(b);
}
bool Input::GetMouseButton(int b) {
    return State() && State()->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return State() && State()->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return State() && State()->GetMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    return State() ? State()->mousePosition() : Vector2::zero();
}
int Input::touchCount() {
    return State() ? State()->touchCount() : 0;
}

PointerEvent Input::GetTouch(int index) {
    // With no active system every index is out of range, so this throws rather than returning an
    // empty touch.
    if (!State() || index < 0 || index >= State()->touchCount())
        throw std::out_of_range("Input::GetTouch: index out of range");
    return State()->touch(index);
}

const std::vector<PointerEvent>& Input::pointerEvents() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<PointerEvent> none;
    return State() ? State()->pointerEvents() : none;
}

}  // namespace engine
