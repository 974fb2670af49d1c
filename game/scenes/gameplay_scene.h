#pragma once
// The gameplay scenes, one per environment (build index 4 + environment): the level container
// `_levels` with the environment's levels, the level controller, the sound manager, the level
// run, the chase camera and the in-level display. The controller brings in the environment's
// scenery (its own scene, loaded on top by name).
#include <optional>

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr int kDesertScene = 4;
inline constexpr const char* kGameplaySceneNames[4] = {"Desert", "Lava", "Snow", "City"};

// Registers scenes 4 to 7 and the four sceneries.
void RegisterGameplayScenes(engine::SceneManager& scenes);
void BuildGameplayScene(int environment);

// A level chosen for this run only (--level, and --mode when `mode` is 1..4): the next
// gameplay scene plays it, and saves of the progress keep the selection that was stored.
void ChooseLevelForThisRun(int environment, int level, int mode = 0);

}  // namespace game
