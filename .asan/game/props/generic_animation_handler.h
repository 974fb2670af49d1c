#pragma once
// Shows and starts an animation when the rider or an opponent bike arrives, optionally at a
// named state and switched off again 2 s later.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
#include <string>

namespace game {

class GenericAnimationHandler : public engine::Behaviour {
  public:
    static constexpr float kDisableAfter = 2.0f;

    engine::Ref<engine::Animator> anim;
    std::string animationName;  // empty: the default state
    bool checkForDisable = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void DisableAnim();
};

}  // namespace game
