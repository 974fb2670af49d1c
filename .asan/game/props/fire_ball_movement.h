#pragma once
// A fireball hanging over the track that an opponent knocks down: gravity takes it, its box
// stops colliding and its flames start.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class FireBallMovement : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::ParticleSystem> parSys;
    float x = 0, y = 0, z = 0;  // the impulse

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
