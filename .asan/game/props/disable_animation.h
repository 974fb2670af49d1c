#pragma once
// Stops an animation when the rider arrives and shows what it was hiding.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class DisableAnimation : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> objects;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
