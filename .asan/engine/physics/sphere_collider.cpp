/*
 * Both setters check their value first, so a refused one leaves the old shape and signals no
 * change.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return Refuse("a non-finite centre");
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!std::isfinite(r) || r <= 0) return Refuse("a sphere radius that is not above zero");
    radius_ = r;
    ShapeChanged();
}

}  // namespace engine
