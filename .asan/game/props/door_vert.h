#pragma once
// A door that slides up (along its own up axis).
#include "game/props/sliding_door.h"

namespace game {

class DoorVert : public SlidingDoor {
  protected:
    engine::Vector3 Axis() const override;
};

}  // namespace game
