#pragma once
// Sits on a trigger child of the opponent bike. Each frame it decides who leads the bet race:
// the opponent while it is nearer the finish in a straight line (equal distances count for the
// player). When the opponent's volume reaches the finish, the bike is switched off 1 s later.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class AIBikeController;

class PositionManager : public engine::Behaviour {
  public:
    engine::Ref<AIBikeController> controller;  // designer-set: the opponent bike
    float distanceFromFinishLine = 0;
    float playerDistanceFromFinishLine = 0;
    engine::Ref<engine::GameObject> completeObject;  // the object tagged "Finish"
    engine::Ref<engine::GameObject> playerObject;    // the object tagged "Player"
    bool finished = false;                           // the opponent reached the finish

    // Seconds the opponent stays in sight after its finish.
    static constexpr float kRemoveDelay = 1.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void RemoveOpponent();
};

}  // namespace game
