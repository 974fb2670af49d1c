#pragma once
// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody on its object
// or an ancestor; without one it is static. Its layer is its object's layer, its size follows the
// transform's scale. A trigger has no contact response and reports enter, stay (every physics
// step) and exit to the behaviours of its object and of its body's object, and so does the
// collider it overlaps; at least one side must have a body (kinematic counts).
//
// As the engine does, disabling or deactivating a collider ends its contacts WITHOUT an
// exit notification, and re-enabling it inside a volume reports a fresh enter. Notifications also
// reach disabled behaviours (so a callback can enable them).
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class Backend;
struct ColliderProxy;
}  // namespace physics_detail

// World-space axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The body this collider moves with, or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // Box around the shape as placed in the physics world (zero size while not simulated).
    Bounds bounds() const;

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  protected:
    Collider() = default;
    // Subclasses call this when a size or centre changes.
    void ShapeChanged();
    // One log line for a refused setting.
    void Refuse(const char* what) const;

  private:
    friend class physics_detail::Backend;
    bool isTrigger_ = false;
    physics_detail::Backend* backend_ = nullptr;
    physics_detail::ColliderProxy* proxy_ = nullptr;
    physics_detail::ColliderProxy* parked_ = nullptr;  // kept by the backend while switched off
};

}  // namespace engine
