#include "game/scenes/game_scenes.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/core_demo_scene.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.Register(0, "demo", [] { BuildCoreDemoScene(); });
}

}  // namespace game
