/*
 * Deactivates one object on start, or does nothing when none is set.
 */
#include "game/props/off_desert_environment.h"

#include "engine/core/game_object.h"
#include "game/props/prop_rules.h"

namespace game {

void offDesertEnvironment::Start() {
    props::SetActive(desertObject, false);
}

}  // namespace game
