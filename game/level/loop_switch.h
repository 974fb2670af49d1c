#pragma once
// A trigger volume of a track loop: when the player's bike (or the bet race's opponent bike,
// tagged "ai") passes it, one of the loop's lower quarters starts colliding and the other stops
// (see BuildTrackLoop). The loop follows the last bike through: two bikes in one loop at the
// same moment share its state.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshCollider;
}

namespace game {

class LoopSwitch : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshCollider> enable;
    engine::Ref<engine::MeshCollider> disable;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
