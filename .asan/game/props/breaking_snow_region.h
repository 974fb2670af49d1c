#pragma once
// A block of snow or ice that gives way under the bike: its box stops colliding and its body is
// let go.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class BreakingSnowRegion : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> rigid;          // its own when not set
    engine::Ref<engine::BoxCollider> boxCollider;  // its own when not set

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
