#pragma once
// A textured rectangle in the world: in the object's X-Y plane, facing -Z, `size` world units
// across before the transform's scale, placed by `pivot` (0..1 in each direction; the centre
// by default). Drawn unlit and alpha-blended with the transparent pass; visible from both
// sides.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/render/renderer_component.h"
#include "engine/render/texture2d.h"

namespace engine {

class SpriteRenderer : public RendererComponent {
  public:
    std::shared_ptr<Texture2D> sprite;  // none draws a plain rectangle of `color`
    Color color = Color::white();
    Vector2 size = Vector2::one();
    Vector2 pivot = Vector2(0.5f, 0.5f);
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<Material> material;  // none: the default sprite material

  private:
    void Collect(RenderCollector& out) override;
};

}  // namespace engine
