#pragma once
// A sink at the edge of a scenery: whatever drifts into it is destroyed.
#include "engine/core/behaviour.h"

namespace game {

class DestroyAsteroids : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
