#pragma once
// Sits on a scripted opponent's body collider: finds the rider it belongs to and notes when
// that rider crosses the finish.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class Motorcycle_Controller_AI;

class BodyTrigger_AI : public engine::Behaviour {
  public:
    static inline bool finish = false;  // a scripted opponent crossed the finish
    engine::Ref<Motorcycle_Controller_AI> motorbike_script;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
