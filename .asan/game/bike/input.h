#pragma once
// The control state of the player's bike: four flags set while the HUD's buttons are held.
// The bike controller reads them each physics step; the engine sound reads `forward`.
#include "engine/core/object.h"
#include "game/bike/singleton.h"

namespace game {

class BikeController;

class _Input : public Singleton<_Input> {
  public:
    bool Key_Input = false;  // designer-set: drive the exhaust and idle sound with the throttle

    bool forward() const { return forward_; }
    bool brake() const { return brake_; }
    bool backlean() const { return backlean_; }
    bool frontlean() const { return frontlean_; }

    // Clears all four flags (spawn and respawn), even while a finger still rests on a button.
    void Reset();

    // Pointer handlers of the HUD's buttons. Pressing accelerate also releases the brake.
    void AccelerateDown() {
        forward_ = true;
        brake_ = false;
    }
    void AccelerateUp() { forward_ = false; }
    void BrakeDown() { brake_ = true; }
    void BrakeUp() { brake_ = false; }
    void LeanBackDown() { backlean_ = true; }
    void LeanBackUp() { backlean_ = false; }
    void LeanForwardDown() { frontlean_ = true; }
    void LeanForwardUp() { frontlean_ = false; }

    // After a won level the bike brakes to a stop whatever is pressed.
    void ForceStop();

    // Wires the HUD's buttons to these flags and to the bike's nitro and jump; scheduled once,
    // 1 s after the control state first becomes active, when a level run exists.
    void Add_listeners();

    void Start() override;
    void Update() override;

  private:
    bool forward_ = false;
    bool brake_ = false;
    bool backlean_ = false;
    bool frontlean_ = false;
    engine::Ref<BikeController> bike_;  // the bike on this object
};

}  // namespace game
