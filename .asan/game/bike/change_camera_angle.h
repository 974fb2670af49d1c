#pragma once
// A volume that switches from the main camera object to an alternative one as the rider enters.
#include "engine/core/object.h"
#include "game/bike/trigger.h"

namespace engine {
class GameObject;
}

namespace game {

class ChangeCameraAngle : public Trigger {
  public:
    static inline engine::Ref<ChangeCameraAngle> ins;

    engine::Ref<engine::GameObject> mainCameraaa, changedCamera;

    void Awake() override { ins = this; }
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
