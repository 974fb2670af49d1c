#pragma once
// The common part of the sliding doors: told to open, the door slides `translateValue` along
// its axis over `easeTime` seconds on the `ease` curve and plays the sound on its object; it
// then waits `waitTime` seconds and slides back the same way (a negative `waitTime` keeps it
// open). Told to open while closing, it turns round from where it is.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace game {

enum class DoorEase { Linear, InOutSine, OutCubic, OutBounce };

// The eased fraction for a time fraction t (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
float EaseDoor(DoorEase ease, float t);

class SlidingDoor : public engine::Behaviour {
  public:
    enum class Phase { Closed, Opening, Open, Closing };

    float translateValue = 4;  // metres along the door's axis
    float easeTime = 1;        // seconds of one slide
    DoorEase ease = DoorEase::InOutSine;
    float waitTime = 3;  // seconds open before closing again; negative: stays open

    void Awake() override;
    void Update() override;
    // Starts the slide open and plays the door's sound (nothing when already open or opening).
    void Open();

    Phase phase() const { return phase_; }
    // How far the door has slid from where it was closed, in metres.
    float offset() const { return offset_; }

  protected:
    // The direction of the slide in the door's parent space.
    virtual engine::Vector3 Axis() const = 0;

  private:
    void StartSlide(Phase phase, float to);
    void Place();

    engine::Vector3 closedPosition_;  // local position when closed
    Phase phase_ = Phase::Closed;
    float offset_ = 0, from_ = 0, to_ = 0;
    float elapsed_ = 0;  // seconds into the current slide or wait
};

}  // namespace game
