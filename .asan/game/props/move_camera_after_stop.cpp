/*
 * A collider tagged "Player" clears the follow camera's stop flag, which is static and so needs no
 * camera reference.
 */
#include "game/props/move_camera_after_stop.h"

#include "engine/physics/collider.h"
#include "game/bike/smooth_follow.h"

namespace game {

void MoveCameraAfterStop::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) SmoothFollow::isStop = false;
}

}  // namespace game
