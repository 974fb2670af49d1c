/*
 * Sets the material's emission each frame from game time alone, so no state is kept between
 * frames.
 */
#include "game/props/emission_change.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

float EmissionChange::GlowAt(float t) const {
    // With the defaults PingPong swings between 0 and 0.85, which keeps the glow within 0.15 to 1;
    // at t = 1 it is 0.15 + 0.5 = 0.65.
    return mini + engine::Mathf::PingPong(t * TimeMultiplier, maxi - mini);
}

void EmissionChange::Update() {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r) return;
    const float v = engine::Mathf::LinearToGammaSpace(GlowAt(engine::Time::time()));
    r->material()->SetColor("_EmissionColor", engine::Color::white() * v);
}

}  // namespace game
