/*
 * Asks each library at run time for its version and joins the answers into one line, splitting
 * Bullet's single number by 100 into major and minor.
 */
#include "engine/run/library_versions.h"

#include <LinearMath/btScalar.h>
#include <SDL_version.h>
#include <sqlite3.h>

namespace engine {

std::string LibraryVersions() {
    const int bullet = btGetVersion();  // 324 for 3.24
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    return "Bullet " + std::to_string(bullet / 100) + "." + std::to_string(bullet % 100) +
           ", SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
           std::to_string(sdl.patch) + ", SQLite " + sqlite3_libversion();
}

}  // namespace engine
