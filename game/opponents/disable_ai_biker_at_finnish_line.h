#pragma once
// A finish-line volume that stops driving one scripted opponent when its body arrives.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class Motorcycle_Controller_AI;

class DisableAiBikerAtFinnishLine : public engine::Behaviour {
  public:
    engine::Ref<Motorcycle_Controller_AI> motor;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
