#include "game/props/hdr_color_change.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void HDRColorChange::Start() {
    rend = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* r = rend.get();
    if (!r) return;
    // The renderer has no baked lighting to refresh: the glow itself lights the surface.
    const std::shared_ptr<engine::Material> m = r->material();
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", colorStart);
}

}  // namespace game
