#pragma once
// The behaviour on every level object: switches the level's mode-dependent content on and off
// when the level becomes active, spawns the opponent bike of the bet race, and starts the start
// gate when the countdown ends. The loader also leaves here what it learnt of the level's shape.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class GameManager;
class MakePlayerChildOfASceneObject;

class LevelManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> _finish_point;  // end of the progress bar
    engine::Ref<engine::Animator> start_point;     // start gate, optional
    bool isAI = false;                             // set for mode 2
    engine::Ref<GameManager> _game_manager;
    // Opponent content; elements 0 and 1 are the two scripted opponent riders.
    std::vector<engine::Ref<engine::GameObject>> aiLevelObjects;
    std::vector<engine::Ref<engine::GameObject>> aiObjectsToHide;
    std::vector<engine::Ref<engine::BoxCollider>> hideBoxCollider;
    std::vector<engine::Ref<engine::Rigidbody>> hideRigidBody;
    engine::Ref<MakePlayerChildOfASceneObject> dontMakePlayerChild;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::GameObject> bikeAI;  // the mode-4 opponent, spawned here
    engine::Ref<engine::GameObject> aiInstantiatePoint;
    engine::Ref<engine::GameObject> aiParentPoint;
    int aiTemplate = -1;  // which of `aiBikes` was spawned (-1: none)
    // Where the opponent spawns when the level sets no `aiInstantiatePoint`: this far from the
    // player's start point.
    static inline const engine::Vector3 kOpponentBesideStart{1.2f, 0, 0};

    // From the level file: its name, the lowest ground (below which a bike has fallen off), the
    // ground's extent along the track, and the ambient ground colour it asks for.
    std::string levelName;
    float lowestGround = 0;
    float startZ = 0, endZ = 0;
    std::optional<engine::Color> groundColor;

    void Start() override;
    void AfterCountdown();
    void CallAfterSomeTime();

  private:
    void ShowOpponentContent();
};

}  // namespace game
