/*
 * Swaps cameras when the player enters, turning the alternative off before the main on; an unset
 * reference is skipped.
 */
#include "game/bike/on_main_camera.h"

#include "engine/core/game_object.h"

namespace game {

void OnMainCamera::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (engine::GameObject* c = changedera.get()) c->SetActive(false);
    if (engine::GameObject* m = mainCamera.get()) m->SetActive(true);
}

}  // namespace game
