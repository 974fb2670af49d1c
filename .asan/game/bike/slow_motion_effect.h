#pragma once
// A volume that slows the game while the rider passes through it: entering sets the time scale
// to `randomTimeScale`, leaving sets it back to 1. The volume also restores normal time when it
// goes away, or when the rider's collider vanishes inside it (a collider that is disabled or
// destroyed leaves without an exit notification), so the game is never left slowed.
#include "engine/core/object.h"
#include "game/bike/trigger.h"

namespace game {

class SlowMotionEffect : public Trigger {
  public:
    float randomTimeScale = 0.35f;
    bool once = false;  // the rider is inside and the slowdown is in force

    // Time scale = `randomTimeScale` when isStart, else 1 (for scene events).
    void SlowMotion(bool isStart);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Release();
    engine::Ref<engine::Collider> rider_;
};

}  // namespace game
