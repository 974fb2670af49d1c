#pragma once
// One pointer happening: a mouse button or a finger going down, moving or coming up.
#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

enum class PointerPhase : std::uint8_t {
    Down,
    Move,
    Up,
    Cancel,  // the pointer was lost (focus went away while it was down)
};

struct PointerEvent {
    // Mouse buttons: -1 left, -2 right, -3 middle (hover moves use -1). Fingers: 0, 1, 2, ...
    // the lowest number free when the finger touched, kept until it lifts.
    int pointerId = -1;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;  // pixels, origin bottom-left of the screen
    Vector2 delta;     // movement since this pointer's previous event
    bool isTouch = false;
    bool pressed = false;  // a button or finger is down after this event (false for hovers)
};

constexpr int kLeftMouseId = -1;
constexpr int kRightMouseId = -2;
constexpr int kMiddleMouseId = -3;

}  // namespace engine
