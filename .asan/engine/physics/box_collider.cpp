/*
 * Checks a new centre or size before storing it; a refused value leaves the old one, an accepted
 * one is followed by ShapeChanged().
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return Refuse("a non-finite centre");
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    if (!s.isFinite() || s.x == 0 || s.y == 0 || s.z == 0)
        return Refuse("a box of zero or non-finite size");
    size_ = s;
    ShapeChanged();
}

}  // namespace engine
