#pragma once
// A volume that lifts the rider and pushes it sideways every physics step while it stays inside.
#include "game/bike/trigger.h"

namespace game {

class InAirLogic : public Trigger {
  public:
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
