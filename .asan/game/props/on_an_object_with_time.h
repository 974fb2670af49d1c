#pragma once
// Shows two objects, each after its own delay from when this first becomes active.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class OnAnObjectWithTime : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> obj;
    float objTime = 0;  // seconds
    engine::Ref<engine::GameObject> offObj;
    float offObjTime = 0;  // seconds

    void Start() override;
    void OnObj();
    void OnOffObj();
};

}  // namespace game
