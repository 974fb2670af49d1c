/*
 * While a "Player" collider stays inside, OnTriggerStay queues the call that fits the throttle and
 * cancels the opposite one. The queued calls read the bike's speed when they run, and leave the
 * animation as it is without an animator or a bike body.
 */
#include "game/props/pause_un_pause_animation.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"

namespace game {

namespace {
// The player bike's speed, or null when there is none.
bool BikeSpeed(float& v) {
    BikeController* bike = BikeController::instance.get();
    engine::Rigidbody* body = bike ? bike->rgdbdy.get() : nullptr;
    // `v` stays untouched here, so callers must test the result before using it.
    if (!body) return false;
    v = body->velocity().magnitude();
    return true;
}
}  // namespace

void PauseUnPauseAnimation::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    _Input* input = _Input::instance.get();
    if (input && input->forward()) {
        Invoke(&PauseUnPauseAnimation::OnAnimationAfterSomeTime, timer);
        // Drops a stop still waiting; likewise, letting go before `timer` is up means the pending
        // run never happens.
        CancelInvoke(&PauseUnPauseAnimation::StopAnimationAfterSomeTime);
    } else {
        Invoke(&PauseUnPauseAnimation::StopAnimationAfterSomeTime, timerOff);
        CancelInvoke(&PauseUnPauseAnimation::OnAnimationAfterSomeTime);
    }
}

void PauseUnPauseAnimation::OnAnimationAfterSomeTime() {
    float v = 0;
    engine::Animator* a = anim.get();
    // A bike at 3 m/s gives 0.3, one at 10 m/s gives 0.94.
    if (a && BikeSpeed(v)) a->SetSpeed(RunningSpeed(v));
}

void PauseUnPauseAnimation::StopAnimationAfterSomeTime() {
    float v = 0;
    engine::Animator* a = anim.get();
    // At 5 m/s this gives 0, which halts the animation; at 8 m/s it gives 8 / 20 = 0.4.
    if (a && BikeSpeed(v)) a->SetSpeed(CoastingSpeed(v));
}

}  // namespace game
