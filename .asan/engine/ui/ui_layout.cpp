/*
 * Computes interface rects and their transforms to screen pixels from the root canvas downwards.
 * CanvasNode makes the starting node and ChildNode derives a child from its parent, so parents
 * must be computed first; Resolve does this for one object by recursing up to the root canvas and
 * building nodes on the way back.
 */
#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui_layout {

UiNode CanvasNode(const Canvas& canvas, int screenWidth, int screenHeight) {
    const float s = canvas.ScaleFor(screenWidth, screenHeight);
    // Dividing by the scale, which must not be zero, gives canvas units. At 1920x1080 and scale 2
    // the rect is 960x540 from (-480, -270), and that corner maps to 2 * -480 + 960 = 0 on screen.
    const float w = static_cast<float>(screenWidth) / s;
    const float h = static_cast<float>(screenHeight) / s;
    UiNode n;
    n.rect = UiRect(-w * 0.5f, -h * 0.5f, w, h);
    n.toScreen = Affine2{s,
                         0,
                         0,
                         s,
                         static_cast<float>(screenWidth) * 0.5f,
                         static_cast<float>(screenHeight) * 0.5f};
    return n;
}

UiNode ChildNode(const UiNode& parent, const GameObject& child) {
    UiNode n;
    Vector2 pivotPos{0, 0};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        const UiRect& p = parent.rect;
        const Vector2 amin = p.PointAt(rt->anchorMin);
        const Vector2 amax = p.PointAt(rt->anchorMax);
        const Vector2 span = amax - amin;
        const Vector2 size = span + rt->sizeDelta;
        pivotPos =
            amin + Vector2(span.x * rt->pivot.x, span.y * rt->pivot.y) + rt->anchoredPosition;
        // The pivot is the node's origin, so rotation and scale turn about it. A pivot of 0 puts
        // the rect at 0..width, 0.5 at -width/2..width/2.
        n.rect = UiRect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    } else {
        n.rect = parent.rect;
    }
    Affine2 local = Affine2::Translate(pivotPos);
    const Transform* t = child.transform();
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    const bool unrotated = q.x == 0 && q.y == 0 && q.z == 0;
    if (!unrotated || s.x != 1 || s.y != 1) {
        // The rotated X and Y axes seen from the front: a turn about Z spins the widget, a turn
        // about Y squashes it as a card flip would.
        const Vector3 ex = q * Vector3(s.x, 0, 0);
        const Vector3 ey = q * Vector3(0, s.y, 0);
        local.a = ex.x;
        local.b = ex.y;
        local.c = ey.x;
        local.d = ey.y;
    }
    // The child's transform applies first, then the parent's; swapping the factors would misplace
    // children of scaled or turned parents.
    n.toScreen = parent.toScreen * local;
    return n;
}

Canvas* RootCanvasOf(const Transform& t) {
    Canvas* root = nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Resolve(const Transform& t, int screenWidth, int screenHeight, UiNode& out) {
    // A nested canvas doesn't stop the recursion and is laid out like an ordinary child. `out` is
    // written only on success.
    if (Canvas* c = t.gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        out = CanvasNode(*c, screenWidth, screenHeight);
        return true;
    }
    const Transform* parent = t.parent();
    if (!parent) return false;
    UiNode p;
    if (!Resolve(*parent, screenWidth, screenHeight, p)) return false;
    out = ChildNode(p, *t.gameObject());
    return true;
}

}  // namespace engine::ui_layout
