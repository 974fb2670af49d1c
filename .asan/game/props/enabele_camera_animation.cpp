/*
 * Keeps a camera animation switched off except for a fixed time after a Player collider enters.
 */
#include "game/props/enabele_camera_animation.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void EnabeleCameraAnimation::Start() {
    // Uses the same method as the timer, so the move does not play before the rider arrives.
    OffCamera();
}

void EnabeleCameraAnimation::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (engine::Animator* a = anim.get()) a->SetEnabled(true);
    Invoke(&EnabeleCameraAnimation::OffCamera, kSeconds);
}

void EnabeleCameraAnimation::OffCamera() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game
