/*
 * Keeps a light registered with its own world's RenderSystem for exactly as long as it is enabled.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() {
    RenderSystem::Of(gameObject()->world()).Register(this);
}
void Light::OnDisable() {
    RenderSystem::Of(gameObject()->world()).Unregister(this);
}

}  // namespace engine
