/*
 * Switches the listed objects back on, skipping references whose object is gone or was never set.
 */
#include "game/level/reset_hidden_objects.h"

#include "engine/core/game_object.h"

namespace game {

void ResetHiddenObjects::OnObjectsAfterReset() {
    for (const engine::Ref<engine::GameObject>& o : onObjectsAfterReset)
        if (engine::GameObject* object = o.get()) object->SetActive(true);
}

}  // namespace game
