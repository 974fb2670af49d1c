#pragma once
// The player bike's engine sound: an idle loop (item 0) and three driving loops (items 1..3)
// cross-faded by their curves over a mixing value that follows the bike's normalized speed
// while the throttle is held and falls back to zero when it is released. It mixes only while
// the level run goes and is not won, so the loops stay silent before the start and paused
// after the finish, and silences them while the pause screen is open.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/bike/bike_engine.h"

namespace game {

class BikeController;

class Bikesound : public engine::Behaviour {
  public:
    static engine::Ref<Bikesound> BikesoundInstance;

    std::vector<BikeEngine> enginesounds;
    float normalizedTime = 0;

    void Awake() override;
    void Update() override;

    // Pauses every engine loop.
    void StopAllSounds();

    // Adds the idle and three driving loops of the game's sounds as children of `owner` with
    // their curves, each playing on a loop at volume 0.
    static void AddDefaultLoops(Bikesound& sound);

  private:
    engine::Ref<BikeController> bike_;  // the bike on this object, if any
};

}  // namespace game
