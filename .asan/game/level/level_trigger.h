#pragma once
// Switches scenery as the bike passes: anything on the "Motorcycle" layer entering the volume
// activates `To_Enable` and deactivates `To_Disable`.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> To_Enable, To_Disable;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
