#pragma once
// A vertical colour gradient over an interface graphic: each vertex takes the colour between
// `bottomColor` and `topColor` at its height. A graphic with no height (all its vertices at
// one level) takes the colour half-way between them.
#include <span>

#include "engine/math/color.h"
#include "engine/ui/vertex_effect.h"

namespace game {

class myGradient : public engine::VertexEffect {
  public:
    engine::Color topColor = engine::Color::white();
    engine::Color bottomColor = engine::Color::black();

    void ModifyVertices(std::span<engine::OverlayVertex> vertices) override;
};

}  // namespace game
