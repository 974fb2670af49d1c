#include "game/scenes/game_level_templates.h"

#include "game/level/basic_level_templates.h"

namespace game {

void RegisterGameLevelTemplates() {
    RegisterBasicLevelTemplates();
    // Subsystems add their Register...LevelTemplates() calls below.
}

}  // namespace game
