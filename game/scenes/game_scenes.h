#pragma once
// Registers every scene of the game with its build index and name.
namespace engine {
class SceneManager;
}

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes);

// The scene a run starts with when none is asked for.
inline constexpr int kFirstScene = 8;  // the test track, until the splash exists

}  // namespace game
