/*
 * Swaps the active camera object when the player enters; nothing here swaps it back.
 */
#include "game/bike/change_camera_angle.h"

#include "engine/core/game_object.h"

namespace game {

void ChangeCameraAngle::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // With both set, one camera stays active throughout.
    if (engine::GameObject* c = changedCamera.get()) c->SetActive(true);
    if (engine::GameObject* m = mainCameraaa.get()) m->SetActive(false);
}

}  // namespace game
