/*
 * Draws the icon scene in a 1024x1024 window, saves one frame as a temporary PNG and reads it back
 * as the source of the three icon sizes. The runtime lives in its own block, so it is gone before
 * the image is processed. A window, read or write failure prints a line to stderr and returns 1;
 * icons written before it stay in place.
 */
#include "app/icons.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/core/scene_manager.h"
#include "engine/platform/prefs.h"
#include "engine/render/screenshot.h"
#include "engine/run/engine_runtime.h"
#include "engine/window/windowed_runner.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/icon_scene.h"

namespace stuntbike {

int RenderIcons(const std::string& dir) {
    // Drawn large and box-filtered down: small icons get smooth edges.
    constexpr int kDrawn = 1024;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string drawn = dir + "/icon-drawn.png";
    {
        // The last argument, 0, keeps an SDL_VIDEODRIVER that the user has already set.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Prefs::OpenInMemory();
        engine::EngineRuntime runtime;
        game::RegisterGameScenes(runtime.world().scenes());
        runtime.world().scenes().LoadSceneNow(game::kIconScene);
        engine::WindowOptions w;
        w.width = w.height = kDrawn;
        w.title = "Stunt Bike icon";
        w.screenshotPath = drawn;
        w.screenshotFrame = 3;
        if (engine::RunWindowed(runtime.world(), w) != 0) {
            std::cerr << "stuntbike: cannot draw the icon: no window could be opened\n";
            return 1;
        }
    }
    engine::Image image;
    std::string why;
    const bool read = engine::ReadImage(drawn, image, &why);
    std::filesystem::remove(drawn, ec);
    // The factors below assume exactly 1024 pixels a side, so another size is refused. The
    // temporary file is already gone by now, whichever way this test goes.
    if (!read || image.width != kDrawn || image.height != kDrawn) {
        std::cerr << "stuntbike: cannot draw the icon: " << (read ? "wrong size" : why) << "\n";
        return 1;
    }
    for (int size : {64, 128, 256}) {
        const std::string n = std::to_string(size);
        const std::string folder = dir + "/hicolor/" + n + "x" + n + "/apps";
        std::filesystem::create_directories(folder, ec);
        // The factors come out whole: 16 for 64, 8 for 128 and 4 for 256.
        if (!engine::WritePng(engine::Downscale(image, kDrawn / size), folder + "/stuntbike.png",
                              &why)) {
            std::cerr << "stuntbike: cannot write the icon " << folder << "/stuntbike.png: " << why
                      << "\n";
            return 1;
        }
        std::cout << "Icon written to " << folder << "/stuntbike.png\n";
    }
    return 0;
}

}  // namespace stuntbike
