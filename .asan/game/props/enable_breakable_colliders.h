#pragma once
// Arms a group of breakables as the bike approaches: their behaviours and colliders come on and
// the intact stand-in (`offff`) goes away.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace game {

class BreakableRegion;

class EnableBreakableColliders : public engine::Behaviour {
  public:
    std::vector<engine::Ref<BreakableRegion>> breakableRegion;
    std::vector<engine::Ref<engine::BoxCollider>> collider;
    engine::Ref<engine::GameObject> offff;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
