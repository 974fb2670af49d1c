/*
 * Start hides the object at once unless the selected level is the exception, and queues the
 * one-second hide on every level.
 */
#include "game/props/off_a_scene_ob_ject.h"

#include "engine/core/game_object.h"
#include "game/props/prop_rules.h"

namespace game {

void OffASceneObJect::Start() {
    if (props::SelectedLevel() != kShownAtStartLevel) OffGam();
    Invoke(&OffASceneObJect::OffGam, 1.0f);
}

void OffASceneObJect::OffGam() {
    props::SetActive(gam, false);
}

}  // namespace game
