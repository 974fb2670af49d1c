/*
 * Looks up the render system of World::Current() on each call and edits its Environment in place,
 * so a change lands in whichever world is current.
 */
#include "engine/render/render_settings.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Environment& RenderSettings::current() {
    return RenderSystem::Of(World::Current()).environment();
}

void RenderSettings::Reset() {
    current() = Environment{};
}

void RenderSettings::SetSkyGradient(Color top, Color horizon, Color ground) {
    Environment& e = current();
    e.skyTopColor = top;
    e.skyHorizonColor = horizon;
    e.skyGroundColor = ground;
}

}  // namespace engine
