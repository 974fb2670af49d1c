#pragma once
// A capsule along local X (direction 0), Y (1) or Z (2). `height` is the full length including
// the caps; when it is below twice the radius the capsule is a sphere.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // finite and above zero
    float height() const { return height_; }
    void SetHeight(float h);  // finite and not negative
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
