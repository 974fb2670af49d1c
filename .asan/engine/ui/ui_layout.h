#pragma once
// Layout of interface nodes: where each object's rect lies on the screen. Computed from the
// root canvas down, either for one object (Resolve) or node by node during a walk.
#include "engine/ui/affine2.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

struct UiNode {
    Affine2 toScreen;  // node space (canvas units around the pivot) to screen pixels
    UiRect rect;       // the node's rect in node space
};

namespace ui_layout {

// The root node of a canvas on a screen of the given size: centred, scaled.
UiNode CanvasNode(const Canvas& canvas, int screenWidth, int screenHeight);
// A child's node from its parent's: the RectTransform layout, then the Transform's local
// rotation and scale about the pivot. An object without a RectTransform fills its parent.
UiNode ChildNode(const UiNode& parent, const GameObject& child);
// The outermost canvas above or on `t` (enabled or not), or null.
Canvas* RootCanvasOf(const Transform& t);
// The node of `t` computed from its root canvas. False when no canvas is above it.
bool Resolve(const Transform& t, int screenWidth, int screenHeight, UiNode& out);

}  // namespace ui_layout
}  // namespace engine
