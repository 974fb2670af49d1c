/*
 * Takes the size from the current world's render system, while the dpi is one process-wide value
 * that keeps its old setting when given zero or less.
 */
#include "engine/render/screen.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
float g_dpi = 96.0f;
}

int Screen::width() {
    return RenderSystem::Of(World::Current()).screenWidth();
}
int Screen::height() {
    return RenderSystem::Of(World::Current()).screenHeight();
}
float Screen::dpi() {
    return g_dpi;
}
void Screen::SetDpi(float dpi) {
    if (dpi > 0) g_dpi = dpi;
}

}  // namespace engine
