#pragma once
// Static access to the frame's input, in the engine's spelling. Reads the active InputSystem;
// without one (headless runs that drive the interface directly) nothing is ever pressed.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/window/key_code.h"
#include "engine/window/pointer_event.h"

namespace engine {

class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static bool GetButtonUp(GamepadButton button);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static PointerEvent GetTouch(int index);  // throws std::out_of_range past touchCount()
    // This frame's pointer events (mouse and fingers), in order.
    static const std::vector<PointerEvent>& pointerEvents();
    // The device's accelerometer: no sensor on this platform, always zero.
    static Vector3 acceleration() { return Vector3::zero(); }
};

}  // namespace engine
