#pragma once
// A pad that sets the HUD's nitro gauge to `nosvalue` (display only: the bike's nitro amount
// stays as it is).
#include "game/bike/trigger.h"

namespace game {

class _circular_slider;

class FakeNosAdjustAble : public Trigger {
  public:
    float nosvalue = 100;  // 0..100

    void OnTriggerEnter(engine::Collider& other) override;

    // The gauge on the HUD's nitro button, or the one the bike already found; nullptr if none.
    static _circular_slider* Gauge();
};

}  // namespace game
