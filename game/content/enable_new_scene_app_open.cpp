/*
 * Waits a fixed delay after the object is enabled, then picks the next scene from the session
 * count and loads it asynchronously.
 */
#include "game/content/enable_new_scene_app_open.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/progress/prefrences_manager.h"

namespace game {

EnableNewSceneAppOpen::EnableNewSceneAppOpen() : prefManager(&PrefrencesManager::Shared()) {}

int EnableNewSceneAppOpen::NextScene(int sessionCount, bool introAvailable) {
    return sessionCount == 1 && introAvailable ? kIntroScene : kMenuScene;
}

void EnableNewSceneAppOpen::OnEnable() {
    Invoke(&EnableNewSceneAppOpen::LoadNext, kDelay);
}

void EnableNewSceneAppOpen::LoadNext() {
    engine::SceneManager& scenes = gameObject()->world().scenes();
    // Without a record the count is 0, which is not 1, so the menu opens.
    const int sessions = prefManager ? prefManager->session_Count : 0;
    scenes.LoadSceneAsync(NextScene(sessions, scenes.HasScene(kIntroScene)));
}

}  // namespace game
