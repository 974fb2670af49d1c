#pragma once
// Level 13's set piece turned round: the rider's arrival shows `gam` and plays the animation
// backwards (trigger "reverse"). It answers the tag "player" in lower case.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class Level13Animation : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> gam;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
