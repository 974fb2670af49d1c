#pragma once
// Objects the ride hides (blown up, collected) that come back when the bike respawns.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class ResetHiddenObjects : public engine::Behaviour {
  public:
    static inline engine::Ref<ResetHiddenObjects> ins;

    std::vector<engine::Ref<engine::GameObject>> onObjectsAfterReset;

    void Awake() override { ins = this; }
    void OnObjectsAfterReset();
};

}  // namespace game
