#pragma once
// A trigger volume of a track loop: when the player passes it, one of the loop's lower quarters
// starts colliding and the other stops (see BuildTrackLoop).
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
