#include "game/scenes/game_scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/progress/i_keep_on_load.h"
#include "game/progress/progress_store_manager.h"
#include "game/scenes/core_demo_scene.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.Register(0, "demo", [] {
        // The progress store lives in the first scene and stays for the whole run.
        engine::GameObject* store = engine::GameObject::Create("ProgressStore");
        store->AddComponent<I_KeepOnLoad>();
        store->AddComponent<ProgressStoreManager>();
        BuildCoreDemoScene();
    });
}

}  // namespace game
