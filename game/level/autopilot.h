#pragma once
// A rider for tests and level checks (`--autopilot`): it presses the display's buttons as a
// player's fingers would (never the bike directly). It holds the throttle (letting go in a steep
// wheelie on the rear wheel); leans to keep the bike's pitch near the slope below it in the air
// and to stop it looping over or nosing in on the ground; fires nitro on flat ground when the tank
// is full; and throws the back or front flips it is asked for when the flight is long enough.
#include <cstdint>

#include "engine/core/subsystem.h"

namespace engine {
class World;
}

namespace game {

struct AutopilotPlan {
    int backFlips = 0;  // flips to throw over the run, when the air time allows
    int frontFlips = 0;
    bool nitro = true;
    bool quitAfterFinish = false;  // ask the game to quit a second after the finish (headless)
};

class Autopilot final : public engine::Subsystem {
  public:
    explicit Autopilot(engine::World& world, AutopilotPlan plan = {});
    void BeginFrame() override;

    // Pitch of the bike against its direction of travel (−Z), degrees, nose up positive.
    static float PitchDegrees(float forwardY, float forwardZ);

  private:
    enum Control : std::uint8_t { kThrottle, kBrake, kLeanBack, kLeanForward, kCount };
    void Hold(Control c, bool down);
    void ReleaseAll();

    engine::World* world_;
    AutopilotPlan plan_;
    bool held_[kCount] = {};
    // A flip under way: the pitch turned so far, and which way.
    float flipTurned_ = 0;
    float lastPitch_ = 0;
    int flipDirection_ = 0;  // +1 back flip (nose up and over), −1 front flip, 0 none
    int backDone_ = 0, frontDone_ = 0;
    float flatSeconds_ = 0;
    float wonSeconds_ = 0;
};

}  // namespace game
