#pragma once
// The state of one pointer as the widgets see it in their callbacks.
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                    // screen pixels, origin bottom-left
    Vector2 pressPosition;               // where it went down
    Vector2 delta;                       // since the previous event of this pointer
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* hitObject = nullptr;     // the topmost graphic under the pointer now
    bool dragging = false;
    // Drag handlers may clear this in OnInitializePotentialDrag to follow the pointer from its
    // first movement (sliders).
    bool useDragThreshold = true;
};

}  // namespace engine
