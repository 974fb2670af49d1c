#pragma once
// Turns and moves its object steadily, about and along its own axes (fans, clouds, signs).
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace game {

class I_MoveAndRotate : public engine::Behaviour {
  public:
    engine::Vector3 rotationSpeed;     // degrees per second
    engine::Vector3 translationSpeed;  // metres per second

    void Update() override;
};

}  // namespace game
