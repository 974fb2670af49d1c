#pragma once
// Opens a pair of sideways doors when anything enters its volume.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class DoorHori;

class HoriDoorManager : public engine::Behaviour {
  public:
    engine::Ref<DoorHori> door1, door2;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
