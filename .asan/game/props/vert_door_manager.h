#pragma once
// Opens a rising door when anything enters its volume.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class DoorVert;

class VertDoorManager : public engine::Behaviour {
  public:
    engine::Ref<DoorVert> door1;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
