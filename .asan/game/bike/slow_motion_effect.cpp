#include "game/bike/slow_motion_effect.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace game {

void SlowMotionEffect::SlowMotion(bool isStart) {
    engine::Time::SetTimeScale(isStart ? randomTimeScale : 1.0f);
}

void SlowMotionEffect::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other) || once) return;
    once = true;
    rider_ = &other;
    SlowMotion(true);
}

void SlowMotionEffect::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other) || !once) return;
    Release();
}

void SlowMotionEffect::FixedUpdate() {
    // The rider's collider was disabled, deactivated or destroyed while inside: no exit will
    // come, so end the slowdown here.
    if (!once) return;
    engine::Collider* rider = rider_.get();
    if (!rider || !rider->isActiveAndEnabled()) Release();
}

void SlowMotionEffect::OnDisable() {
    // Leaving the level (or switching the volume off) while inside must not keep the game slow.
    if (once) Release();
}

void SlowMotionEffect::OnDestroy() {
    if (once) Release();
}

void SlowMotionEffect::Release() {
    once = false;
    rider_ = nullptr;
    SlowMotion(false);
}

}  // namespace game
