#pragma once
// A set piece that jumps when the rider arrives: its animation waits switched off (and its
// extra object hidden) until then.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class EnableAnimationWithBool : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> objects;
    engine::Ref<engine::Animator> anim;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ResetAnimation();
};

}  // namespace game
