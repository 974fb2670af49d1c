#include "game/scenes/game_scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/bike/circular_slider.h"
#include "game/content/check_for_low_memory.h"
#include "game/content/content_data_container.h"
#include "game/level/desert_intro_scene.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/sound_manager.h"
#include "game/progress/i_keep_on_load.h"
#include "game/progress/progress_store.h"
#include "game/progress/progress_store_manager.h"
#include "game/scenes/core_demo_scene.h"
#include "game/scenes/environment_look_scene.h"
#include "game/scenes/game_level_templates.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/icon_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/props_track_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/scenes/test_track_scene.h"
#include "game/scenes/video_reel.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/custom_events_manager.h"

namespace game {

void AddSurvivors() {
    engine::GameObject* store = engine::GameObject::Create("ProgressStore");
    store->AddComponent<I_KeepOnLoad>();
    store->AddComponent<ProgressStoreManager>();
    engine::GameObject::Create("Analytics")->AddComponent<Analytics_Manager>();
    // One counter object a launch: a second would count the launch again.
    if (!CustomEventsManager::Instance())
        engine::GameObject::Create("CustomEvents")->AddComponent<CustomEventsManager>();
    engine::GameObject::Create("AdsManager")->AddComponent<_ads_manager>();
    // The memory figures, read shortly after launch and kept for the run.
    engine::GameObject::Create("Memory Check")->AddComponent<CheckForLowMemory>();
    // The scene is built from the player's progress (the chosen bike, its paint, the rider and
    // outfit), so the stored record is read before anything else of the scene.
    EnsureProgressLoaded();
    // One content container a launch (a second would clear the flags the first found), after
    // the record it mirrors its flags into.
    if (!ContentDataContainer::Instance())
        engine::GameObject::Create("ContentDataContainer")->AddComponent<ContentDataContainer>();
}

void RegisterGameScenes(engine::SceneManager& scenes) {
    RegisterGameLevelTemplates();
    InstallVideoReel();
    scenes.Register(kSplashScene, kSplashName, [] {
        AddSurvivors();
        BuildSplashScene();
    });
    scenes.Register(kMenuScene, kMenuName, [] {
        AddSurvivors();
        BuildMenuScene();
    });
    // The runtime demo has no build index of its own: it opens by name only.
    scenes.Register(kDemoScene, "demo", [] {
        AddSurvivors();
        BuildCoreDemoScene();
    });
    scenes.Register(kTestTrackScene, kTestTrackName, [] {
        AddSurvivors();
        BuildTestTrackScene();
        NewGamePlayPanel* hud = NewGamePlayPanel::Build(false);
        if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
    });
    scenes.Register(kIntroScene, kIntroSceneName, [] {
        AddSurvivors();
        DesertIntroScene::BuildScene();
    });
    // The test track ridden as a level: countdown, pause and the level screens.
    scenes.Register(kTestTrackRunScene, kTestTrackRunName, [] {
        AddSurvivors();
        // Before the run object, which pauses or resumes the game sounds when it wakes.
        engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        BuildTestTrackScene();
        AddTestTrackRunScreens();
        NewGamePlayPanel* hud = NewGamePlayPanel::Build();
        if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
    });
    scenes.Register(kIconScene, kIconSceneName, [] { BuildIconScene(); });
    RegisterGameplayScenes(scenes);
    // Every level prop in one ride, and the environments' looks.
    scenes.Register(kPropsTrackScene, kPropsTrackName, [] {
        AddSurvivors();
        BuildPropsTrackScene();
        NewGamePlayPanel* hud = NewGamePlayPanel::Build(false);
        if (hud->N2O) _circular_slider::Build(hud->N2O->transform());
    });
    for (const LookScene& look : kLookScenes)
        scenes.Register(look.buildIndex, look.name, [&look] {
            AddSurvivors();
            BuildEnvironmentLookScene(look);
        });
}

}  // namespace game
