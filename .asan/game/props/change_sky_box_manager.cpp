/*
 * Picks one of two materials for the dome, once, at start.
 */
#include "game/props/change_sky_box_manager.h"

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/props/prop_rules.h"

namespace game {

void ChangeSkyBoxManager::Start() {
    engine::MeshRenderer* dome = sky.get();
    if (!dome) return;
    // Both entries must exist before either is indexed; with fewer, the dome keeps the material it
    // has.
    if (tex.size() < 2) {
        engine::Log("ChangeSkyBoxManager: needs a day and a night sky material");
        return;
    }
    dome->SetSharedMaterial(tex[props::SelectedLevel() == kNightLevel ? 1 : 0]);
}

}  // namespace game
