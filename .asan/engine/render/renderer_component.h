#pragma once
// The base of components that draw something in the world (meshes, sprites). While enabled
// and active it is registered with its world's render system, which asks it for its draws
// once per camera. Subclasses that override OnEnable/OnDisable must call these.
#include "engine/core/behaviour.h"

namespace engine {

class RenderCollector;

class RendererComponent : public Behaviour {
  public:
    // Ties within the same render queue: larger draws later (on top, for transparent ones).
    int sortingOrder = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    // Adds this renderer's draws for the camera the collector is working on.
    virtual void Collect(RenderCollector& out) = 0;
    int registryIndex_ = -1;  // position in the render system's list while registered
};

}  // namespace engine
