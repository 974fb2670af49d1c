#pragma once
// A nitro pad: entering rewrites the player bike's nitro and presses the HUD's nitro button.
// `speed` becomes the burn's speed limit; the boost becomes what that limit adds over the bike's
// top speed (the boost is in speed units: the normalized speed divides by top speed + boost);
// the tank is filled to `burnTime` seconds (to `speed` seconds when `burnTime` is 0, which
// would make a fast pad burn for half a level). A pad with `speed` 0 is a reset pad: it empties
// the tank and restores the standard capacity and limit.
#include "game/bike/trigger.h"

namespace game {

class FakeNitorusEasyMode : public Trigger {
  public:
    // What a reset pad restores.
    static constexpr float kResetMaxAmount = 3.0f;
    static constexpr float kResetMaxVelocity = 20.0f;

    float speed = 0;
    float burnTime = 0;

    // The boost that takes a bike whose top speed is `topSpeed` to `limit` under nitro.
    static float BoostTo(float limit, float topSpeed);

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Apply();
};

}  // namespace game
