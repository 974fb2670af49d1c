#pragma once
// What a behaviour hears when one of its colliders starts touching another solid collider. The
// pointers are valid for the duration of the callback only.
#include <array>
#include <span>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, nullptr when static
    // Velocity of the other side minus that of this side, just before the step that made the
    // contact (bodies' centres of mass; static sides count as still).
    Vector3 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> points{};

    std::span<const ContactPoint> contacts() const {
        return {points.data(), static_cast<std::size_t>(contactCount)};
    }
    // Throws std::out_of_range for an index outside 0..contactCount-1.
    const ContactPoint& GetContact(int index) const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
