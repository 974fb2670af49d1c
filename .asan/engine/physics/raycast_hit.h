#pragma once
// Result of a ray or sphere cast. The handles read as empty once the object is destroyed, so a
// hit kept from an earlier step is safe to test.
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;       // on the surface that was hit
    Vector3 normal;      // of that surface, facing the caster
    float distance = 0;  // along the cast direction (of the sphere's centre for sphere casts)
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, empty when static

    Transform* transform() const;  // the collider's transform, or nullptr
};

}  // namespace engine
