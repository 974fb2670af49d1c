#pragma once
// A door that slides sideways (along its own right axis, out of the track).
#include "game/props/sliding_door.h"

namespace game {

class DoorHori : public SlidingDoor {
  protected:
    engine::Vector3 Axis() const override;
};

}  // namespace game
