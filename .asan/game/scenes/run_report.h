#pragma once
// The report of a headless run (--report FILE): what the bike did, for scripted checks and
// support. Written as one JSON object when the run ends.
#include <string>

namespace engine {
class World;
}

namespace game {

// Starts collecting (log lines, the bike's air time) in `world`; call once before the frames.
void BeginRunReport(engine::World& world);
// Writes the report; false with a log line when the file cannot be written.
bool WriteRunReport(engine::World& world, const std::string& path);

}  // namespace game
