/*
 * Hands this trigger's tuning to the chase camera when the player enters; without a camera nothing
 * happens.
 */
#include "game/bike/camera_trigger.h"

#include "game/bike/camera_follow.h"

namespace game {

void CameraTrigger::Start() {
    variables.gameobj_pos = transform();
}

void CameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (CameraFollow* cf = Singleton<CameraFollow>::instance.get()) cf->Set_Variables(variables);
}

}  // namespace game
