#pragma once
// The level checker of the command line: reads, checks and builds every level file under a
// folder headless, one line per level, and names every file it refuses.
#include <ostream>
#include <string>

namespace game {

// Lines go to `out`, refusals to `err`. Returns 0 when every level passed, 1 otherwise (also
// for a folder without level files).
int CheckLevels(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace game
