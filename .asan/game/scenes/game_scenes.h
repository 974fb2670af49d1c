#pragma once
// Registers every scene of the game with its build index and name.
namespace engine {
class SceneManager;
}

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes);

// The test track ridden as a level run, with the start sequence and the level screens.
inline constexpr int kTestTrackRunScene = 9;
inline constexpr const char* kTestTrackRunName = "TestTrackRun";

// The scene a run starts with when none is asked for.
inline constexpr int kFirstScene = 8;  // the test track, until the splash exists

}  // namespace game
