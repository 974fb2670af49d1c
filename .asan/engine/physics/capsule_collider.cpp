/*
 * Validates each capsule setting on its own, keeps the old value on refusal, and calls
 * ShapeChanged() after storing a good one.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return Refuse("a non-finite centre");
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!std::isfinite(r) || r <= 0) return Refuse("a capsule radius that is not above zero");
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // Zero is accepted, unlike for the radius, because a height below twice the radius still
    // describes a sphere.
    if (!std::isfinite(h) || h < 0) return Refuse("a negative or non-finite capsule height");
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) return Refuse("a capsule direction outside 0..2");
    direction_ = axis;
    ShapeChanged();
}

}  // namespace engine
