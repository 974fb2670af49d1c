#pragma once
// A slow glow that breathes between `mini` and `maxi` (before gamma), one rise and fall every
// 2 (`maxi` − `mini`) / `TimeMultiplier` seconds (3.4 s with the defaults).
#include "engine/core/behaviour.h"

namespace game {

class EmissionChange : public engine::Behaviour {
  public:
    float mini = 0.15f;
    float maxi = 1;
    float TimeMultiplier = 0.5f;

    // The glow (linear) at game time t.
    float GlowAt(float t) const;

    void Update() override;
};

}  // namespace game
