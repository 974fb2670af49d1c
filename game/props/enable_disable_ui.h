#pragma once
// Hides or shows the riding display as the rider passes (set pieces watched without buttons),
// then goes away.
#include "engine/core/behaviour.h"

namespace game {

class EnableDisableUI : public engine::Behaviour {
  public:
    bool isUIOn = false;
    bool isUIOff = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
