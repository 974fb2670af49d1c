#pragma once
// A box of `size` centred at `center` (both in the object's local space, scaled with it).
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    // Every side must be finite and non-zero; negative sides count by their length.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
