#pragma once
// A volume that switches back from the alternative camera object to the main one.
#include "engine/core/object.h"
#include "game/bike/trigger.h"

namespace engine {
class GameObject;
}

namespace game {

class OnMainCamera : public Trigger {
  public:
    static inline engine::Ref<OnMainCamera> ins;

    engine::Ref<engine::GameObject> mainCamera, changedera;

    void Awake() override { ins = this; }
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
