/*
 * Gathers the level template registrations in one call: basic, level run, props, multiplayer,
 * opponent and scripted rider, in that order; RegisterGameScenes makes this call before it
 * registers any scene.
 */
#include "game/scenes/game_level_templates.h"

#include "game/level/basic_level_templates.h"
#include "game/level/level_run_templates.h"
#include "game/multiplayer/multiplayer_level_templates.h"
#include "game/opponents/opponent_level_templates.h"
#include "game/opponents/scripted_rider_level_templates.h"
#include "game/props/props_level_templates.h"

namespace game {

void RegisterGameLevelTemplates() {
    RegisterBasicLevelTemplates();
    RegisterLevelRunTemplates();
    // Subsystems add their Register...LevelTemplates() calls below.
    RegisterPropsLevelTemplates();
    RegisterMultiplayerLevelTemplates();
    RegisterOpponentLevelTemplates();
    RegisterScriptedRiderLevelTemplates();
}

}  // namespace game
