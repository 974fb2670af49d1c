#pragma once
// Starts a science-fiction scenery: its machines run at speed 7 and its level objects appear.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class SciFiEnvironmentManager : public engine::Behaviour {
  public:
    static constexpr float kMachineSpeed = 7.0f;

    std::vector<engine::Ref<engine::GameObject>> levelObjects1;
    std::vector<engine::Ref<engine::Animator>> speeedOfAnimator;

    void Start() override;
};

}  // namespace game
