#pragma once
// The start gate of tutorial levels: when the level's scene events report the end of the
// countdown, the run's effects sound plays, the gate opens ("play") and its particles burst.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class GameManager;

class TutorialManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> _collectables;
    engine::Ref<engine::Transform> _finish_point;
    std::vector<engine::Ref<engine::ParticleSystem>> startPoint_particleSystem;  // at least 2
    engine::Ref<engine::Animator> start_point;                                   // the start gate
    engine::Ref<GameManager> _game_manager;  // found when first active
    bool isBasic = false;
    engine::Ref<engine::GameObject> tutorial_Image;

    void Start() override;
    void AfterCountdown();
};

}  // namespace game
