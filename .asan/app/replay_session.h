#pragma once
// What `--record` writes into a replay's header and what `--replay` takes back from it: the
// game's version, the seed, the scene, the ridden bike, rider and outfit, the selected level and
// the stored progress as it was when the run began.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/run/replay.h"

namespace stuntbike {

using ReplayHeader = std::vector<std::pair<std::string, std::string>>;

// The header of a run about to start from the current preference store.
ReplayHeader RecordHeader(std::uint32_t seed, int sceneIndex);

struct ReplaySetup {
    std::uint32_t seed = 1;
    int sceneIndex = -1;
};

// Checks a replay's header against this game and sets the store up as the recorded run found
// it (in memory: a replay never changes the player's progress). Throws engine::ReplayError.
ReplaySetup ApplyReplayHeader(const engine::Replay& replay, const std::string& source);

}  // namespace stuntbike
