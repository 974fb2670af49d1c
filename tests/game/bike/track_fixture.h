#pragma once
// What every bike test starts from: a store and progress record as on a fresh launch, the test
// track loaded (alone, or as the game builds it with its level run and display), and frames of
// 20 ms.
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/bike/bike_controller.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"
#include "tests/support/content_fixture.h"

namespace game::test {

inline void FreshLaunch() {
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::Prefs::OpenInMemory();
    PrefrencesManager::ResetShared();
    // The lava, snow and city content on the device, as after a download.
    InstallDownloadedContent();
}

// A world with physics, for a test that sets the progress record (after FreshLaunch) before
// loading the track, or loads it more than once.
struct TrackWorld {
    engine::PhysicsWorld physics;  // outlives the world's objects
    engine::World world;
    TrackWorld() { world.AddSubsystem(&physics); }
};

// Loads the test track into `world` and returns its bike (null when it is missing).
inline BikeController* LoadTestTrack(engine::World& world, bool asTheGameBuildsIt = false) {
    if (asTheGameBuildsIt)
        RegisterGameScenes(world.scenes());
    else
        world.scenes().Register(kTestTrackScene, kTestTrackName, [] { BuildTestTrackScene(); });
    world.scenes().LoadSceneNow(kTestTrackScene);
    return Singleton<BikeController>::instance.get();
}

// Runs `seconds` of 20 ms frames (rounded to whole frames).
inline void RunFor(engine::World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
        world.Frame(0.02f);
}

}  // namespace game::test
