#pragma once
// Registers every scene of the game with its build index and name.
namespace engine {
class SceneManager;
}

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes);

// The progress store, the analytics logger, the video manager and the memory check live in
// whichever scene a run
// starts with and stay for the whole run; a second copy removes itself. Every scene builder
// that can start a run calls this first.
void AddSurvivors();

// The test track ridden as a level run, with the start sequence and the level screens.
inline constexpr int kTestTrackRunScene = 9;
inline constexpr const char* kTestTrackRunName = "TestTrackRun";

// The scene a run starts with when none is asked for.
inline constexpr int kFirstScene = 0;  // the splash
// The headless runtime demo, reached by name ("demo").
inline constexpr int kDemoScene = 99;

}  // namespace game
