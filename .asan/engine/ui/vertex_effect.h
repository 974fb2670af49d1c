#pragma once
// A component that reshapes or recolours what the graphics on its object drew this frame, after
// they drew it (gradients, tints, skews). It sees the vertices of one graphic at a time, in
// screen pixels with the origin at the bottom left, and only while it is active and enabled.
#include <span>

#include "engine/core/behaviour.h"
#include "engine/render/overlay_list.h"

namespace engine {

class VertexEffect : public Behaviour {
  public:
    // Called once per graphic and frame, with that graphic's vertices (never empty).
    virtual void ModifyVertices(std::span<OverlayVertex> vertices) = 0;
};

}  // namespace engine
