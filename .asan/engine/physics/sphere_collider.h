#pragma once
// A sphere; its radius scales with the largest axis of the object's scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    // Finite and above zero.
    float radius() const { return radius_; }
    void SetRadius(float r);

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
