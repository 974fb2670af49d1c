#pragma once
// The versions of the libraries the game runs on, as loaded (not as compiled against), for
// --version and bug reports.
#include <string>

namespace engine {

// "Bullet 3.24, SDL 2.26.5, SQLite 3.40.1".
std::string LibraryVersions();

}  // namespace engine
