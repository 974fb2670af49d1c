#pragma once
// Level 13's set piece: the rider's arrival plays it (trigger "play"). It answers the tag
// "player" in lower case.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class Level13AnimationPlay : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
