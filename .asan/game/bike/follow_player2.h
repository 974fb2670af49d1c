#pragma once
// Level data left on some camera objects: it notes where its object started and does nothing
// else.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace game {

class followPlayer2 : public engine::Behaviour {
  public:
    engine::Vector3 startPosition;

    void Start() override;
};

}  // namespace game
