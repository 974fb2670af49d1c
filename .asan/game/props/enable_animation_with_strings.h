#pragma once
// Starts a named state of an animation when the rider arrives.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
#include <string>

namespace game {

class EnableAnimationWithStrings : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    std::string str;  // the state to play

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
