/*
 * Reads the size from the current world's render system, while the dpi, the mode flag and the two
 * callbacks are process-wide state. A request goes through the handler's answer into
 * NoteFullScreen, as the window's own changes do, so the listener hears both.
 */
#include "engine/render/screen.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
float g_dpi = 96.0f;
bool g_fullScreen = false;
std::function<bool(bool)> g_applyFullScreen;
std::function<void(bool)> g_fullScreenListener;
}  // namespace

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

bool Screen::fullScreen() {
    return g_fullScreen;
}

void Screen::SetFullScreen(bool on) {
    // A handler that refuses returns the old mode, and then the listener hears nothing.
    NoteFullScreen(g_applyFullScreen ? g_applyFullScreen(on) : on);
}

void Screen::InitFullScreen(bool on) {
    g_fullScreen = on;
}

void Screen::SetFullScreenHandler(std::function<bool(bool)> apply) {
    g_applyFullScreen = std::move(apply);
}

void Screen::NoteFullScreen(bool on) {
    if (on == g_fullScreen) return;
    // Stored first, so a listener that reads fullScreen() sees the new mode.
    g_fullScreen = on;
    if (g_fullScreenListener) g_fullScreenListener(on);
}

void Screen::SetFullScreenListener(std::function<void(bool)> listener) {
    g_fullScreenListener = std::move(listener);
}

}  // namespace engine
