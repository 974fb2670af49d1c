#pragma once
// A truck (or any big prop) that blows up when an explosive object reaches it: the run's
// explosion appears where it stood for 3 s, its blast sound plays (a sound already playing is
// left alone) and the truck is gone.
#include "engine/core/behaviour.h"

namespace game {

class TruckCollisionBlast : public engine::Behaviour {
  public:
    static constexpr float kExplosionSeconds = 3.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
