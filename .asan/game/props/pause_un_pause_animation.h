#pragma once
// A set piece that moves with the rider's throttle: while the rider stays in the volume, holding
// accelerate runs the animation (`timer` seconds later), letting go slows or stops it
// (`timerOff` seconds later), each by the bike's speed at that moment.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class PauseUnPauseAnimation : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    float timer = 0;     // seconds
    float timerOff = 0;  // seconds

    // The animation speeds for a bike at speed v (metres per second).
    static float RunningSpeed(float v) { return v >= 0.2f && v < 6 ? 0.3f : 0.94f; }
    static float CoastingSpeed(float v) { return v < 6 ? 0 : (v / 20 >= 1 ? 0.5f : v / 20); }

    void OnTriggerStay(engine::Collider& other) override;
    void OnAnimationAfterSomeTime();
    void StopAnimationAfterSomeTime();
};

}  // namespace game
