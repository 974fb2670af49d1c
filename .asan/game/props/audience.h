#pragma once
// One spectator of a crowd: picks its idle animation by `index`.
#include "engine/core/behaviour.h"

namespace game {

class audience : public engine::Behaviour {
  public:
    int index = 0;

    void Start() override;
};

}  // namespace game
