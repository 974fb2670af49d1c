#pragma once
// Carries scripted opponents along with a moving object: an opponent entering the volume
// becomes a child of `parentObject` `timeForChildMaking` seconds later. The player is noticed
// but never parented (the player bike follows moving ground by itself).
#include "engine/core/object.h"
#include "game/bike/trigger.h"

namespace engine {
class GameObject;
}

namespace game {

class MakePlayerChildOfASceneObject : public Trigger {
  public:
    // Whether an object carries a scripted opponent. The opponents module installs it; until
    // then no object counts as one.
    using OpponentTest = bool (*)(const engine::GameObject&);
    static OpponentTest carriesScriptedOpponent;

    engine::Ref<engine::GameObject> parentObject, childObject, childObjectAI;
    float timeForChildMaking = 0;
    bool isPlayer = false;
    engine::Ref<engine::GameObject> triggerObj;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void MakeChildFunction();

  private:
    static bool IsOpponent(const engine::GameObject* o);
};

}  // namespace game
