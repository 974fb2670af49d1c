#include "engine/render/renderer_component.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

// Uses the owning object's world, not World::Current(), so enabling and disabling reach the same
// render system whichever world is current.
void RendererComponent::OnEnable() {
    RenderSystem::Of(gameObject()->world()).Register(this);
}

void RendererComponent::OnDisable() {
    RenderSystem::Of(gameObject()->world()).Unregister(this);
}

}  // namespace engine
