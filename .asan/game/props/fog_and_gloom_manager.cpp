/*
 * Writes the shared render settings once at start, and again whenever FogOff is called.
 */
#include "game/props/fog_and_gloom_manager.h"

#include "engine/core/game_object.h"
#include "engine/render/render_settings.h"
#include "game/props/prop_rules.h"

namespace game {

using engine::RenderSettings;

void FogAndGloomManager::Start() {
    if (isSnow) {
        RenderSettings::SetAmbientLight(normalColor);
        RenderSettings::SetFog(true);
        props::SetActive(snowObject, true);
    } else {
        // Only the fog is set here; the ambient light keeps the value it had.
        RenderSettings::SetFog(false);
    }
    // Comes last, so that the ground colour replaces the snow light when both apply.
    if (props::SelectedLevel() == kNightLevel) RenderSettings::SetAmbientLight(groundColor);
}

void FogAndGloomManager::FogOff() {
    RenderSettings::SetAmbientLight(normalColor);
    RenderSettings::SetFog(false);
}

}  // namespace game
