#pragma once
// Materials used where a component has none of its own.
#include <memory>

#include "engine/render/material.h"

namespace engine::DefaultMaterials {

// Lit, white, opaque.
const std::shared_ptr<Material>& Lit();
// Unlit, alpha-blended, double-sided: the sprite's own texture and colour are applied on top.
const std::shared_ptr<Material>& Sprite();
// Unlit, additive, with a soft round dot texture.
const std::shared_ptr<Material>& Particle();
// The soft round dot: white, alpha falling off from the centre.
const std::shared_ptr<Texture2D>& SoftDot();

}  // namespace engine::DefaultMaterials
