#pragma once
// The player bike's engine sound: an idle loop (item 0) and three driving loops (items 1..3)
// cross-faded by their curves over a mixing value that follows the bike's normalized speed
// while the throttle is held and falls back to zero when it is released. Each driving loop
// also bends its pitch across its band. It mixes only while the level run goes and is not won,
// so the loops stay silent before the start and paused after the finish, and silences them
// while the pause screen is open. It also gives the bike its knocks: a thump when a wheel
// lands, the crash when the bike goes down (and the engine falls silent until the bike is back
// on its wheels).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "game/bike/bike_engine.h"

namespace engine {
class AudioSource;
}

namespace game {

class BikeController;

class Bikesound : public engine::Behaviour {
  public:
    static engine::Ref<Bikesound> BikesoundInstance;

    std::vector<BikeEngine> enginesounds;
    float normalizedTime = 0;

    // Designer-set. An open throttle holds the mixing value at least here: an engine revving
    // against a wall is not silent.
    float throttleFloor = 0.3f;
    // Designer-set one-shot sources: the landing thump and the crash.
    engine::Ref<engine::AudioSource> landingSound, crashSound;
    // Speed into the ground (m/s) from which a landing thumps, and at which it is loudest.
    float thumpFrom = 2.0f, thumpFull = 9.0f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Pauses every engine loop.
    void StopAllSounds();

    // Adds the idle and three driving loops of the game's sounds as children of `owner` with
    // their curves and pitch bands, each playing on a loop at volume 0, and the landing and
    // crash sources.
    static void AddDefaultLoops(Bikesound& sound);

  private:
    BikeController* Bike();
    void Thump(float intoGround);

    engine::Ref<BikeController> bike_;  // the bike on this object, if any
    bool wasDead_ = false;
    // Per wheel (front, rear): seconds off the ground, for telling a landing from a bump.
    float airborne_[2] = {0, 0};
    engine::Vector3 lastVelocity_;
    float sinceThump_ = 1;
};

}  // namespace game
