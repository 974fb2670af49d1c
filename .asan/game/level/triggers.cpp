/*
 * Each physics step measures how far the sensor moved, and a jump beyond kRespawnJump opens a
 * quiet period that OnTriggerEnter checks before it reports a crash.
 */
#include "game/level/triggers.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/bike/bike_controller.h"
#include "game/level/game_level_manager_controller.h"

namespace game {

void Triggers::FixedUpdate() {
    const engine::Vector3 p = transform()->position();
    // Without hasLast_ the first step would measure from the initial last_ and could open a quiet
    // period at once. A 2 unit step at time 10 keeps the sensor quiet until 10.5.
    if (hasLast_ && (p - last_).magnitude() > kRespawnJump)
        quietUntil_ = engine::Time::time() + kRespawnGrace;
    last_ = p;
    hasLast_ = true;
}

void Triggers::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::LayerMask::NameToLayer("ground")) return;
    if (other.CompareTag("DontDie")) return;
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (bike && bike->isdead) return;
    if (engine::Time::time() < quietUntil_) return;
    ReportCrash();
}

void Triggers::ReportCrash() {
    if (GameLevelManagerController* level = GameLevelManagerController::ins.get()) {
        level->Failed();
        return;
    }
    if (BikeController* bike = Singleton<BikeController>::instance.get()) bike->Death();
}

}  // namespace game
