#pragma once
// A camera move played for 10 s when the rider arrives.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class EnabeleCameraAnimation : public engine::Behaviour {
  public:
    static constexpr float kSeconds = 10.0f;

    engine::Ref<engine::Animator> anim;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OffCamera();
};

}  // namespace game
