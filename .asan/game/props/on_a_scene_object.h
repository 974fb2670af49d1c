#pragma once
// Shows one object and hides another when the rider (or an opponent, unless skipped) enters;
// when first active it puts both in their waiting state.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class OnASceneObject : public engine::Behaviour {
  public:
    bool isEnableOnStartUp = false;  // leave `onObject` as the scene has it until then
    engine::Ref<engine::GameObject> onObject, offObject;
    bool isObject = false;     // this volume shows `onObject`
    bool isObjectOff = false;  // this volume hides `offObject`
    bool isSkipForAI = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
