#pragma once
// The report of a run (--report FILE): the scene it ended in, the level the menus chose, what
// the bike did, for scripted checks and support. Written as one JSON object when the run ends.
#include <string>

namespace engine {
class World;
}

namespace game {

// Starts collecting (log lines, the bike's air time) in `world`; call once before the frames.
void BeginRunReport(engine::World& world);
// Writes the report; false when the file cannot be written, with the reason in error. A long
// run keeps its first log lines and analytics events and says how many more there were
// ("log_lines_dropped", "analytics_dropped").
bool WriteRunReport(engine::World& world, const std::string& path, std::string* error = nullptr);

}  // namespace game
