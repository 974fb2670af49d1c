#pragma once
// A nitro pad: entering rewrites the player bike's nitro (amount, capacity, boost and speed
// limit all become `speed`) and presses the HUD's nitro button. A pad with `speed` 0 is a reset
// pad: it empties the tank and restores the standard capacity, boost and limit.
#include "game/bike/trigger.h"

namespace game {

class FakeNitorusEasyMode : public Trigger {
  public:
    // What a reset pad restores.
    static constexpr float kResetMaxAmount = 3.0f;
    static constexpr float kResetBoost = 30000.0f;
    static constexpr float kResetMaxVelocity = 20.0f;

    float speed = 0;

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Apply();
};

}  // namespace game
