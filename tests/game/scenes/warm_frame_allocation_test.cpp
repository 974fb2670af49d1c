// Once a level is loaded, riding it allocates nothing: throttle, a hop, nitro, a flip, the
// breakable fence, the loop, a crash into the ragdoll and a respawn on the test track, frame
// after frame. That holds for a level reached after the launch's own steps and for one opened
// at launch, whose first seconds also hold the services' start-up timers (the memory report,
// the video services and their first requests, with and without network). It holds too for a
// level of the game opened at launch and ridden by the autopilot to its finish: the pickups'
// icons, the explosions, the animators first enabled mid-ride and the world's queues are all
// made while the level loads.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/run/input_script.h"
#include "engine/ui/slider.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bikes_data_container.h"
#include "game/bike/input.h"
#include "game/level/autopilot.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/opponents/ai_bike_controller.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/test_track_scene.h"
#include "game/services/ads_manager.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/launch_first.h"

namespace {

// The recorded whole ride of the game's own ride tests.
constexpr const char* kFullRide =
    "1.5 down accelerate\n"
    "3.0 click jump\n"
    "5.0 click N2O\n"
    "7.9 down left\n"
    "9.0 up left\n"
    "21.5 key C\n"
    "25.0 key R\n"
    "25.5 up accelerate\n"
    "25.6 down accelerate\n"
    "30.0 click N2O\n";

enum class Opened { AfterLaunch, AtLaunch };

struct Ride {
    const char* name;
    const char* script;  // nullptr: the throttle held from the start, laps from the end wall
    int frames;
    Opened opened = Opened::AfterLaunch;
    bool network = false;  // the device reaches the network and has memory to spare: videos load
};

// The device of one ride: without network (as a headless run is by default), or with network
// and a memory report with room for both video services.
class Device {
  public:
    explicit Device(bool network) : before_(engine::Device::reachabilityMode()) {
        engine::Device::SetReachabilityMode(network ? engine::ReachabilityMode::On
                                                    : engine::ReachabilityMode::Off);
        path_ = std::filesystem::temp_directory_path() /
                ("warm-frames-meminfo-" + std::to_string(::getpid()));
        std::ofstream(path_) << "MemTotal:       8388608 kB\nMemAvailable:   4194304 kB\n";
        engine::Device::SetMemoryReportPath(path_.string());
    }
    ~Device() {
        engine::Device::SetReachabilityMode(before_);
        engine::Device::SetMemoryReportPath("/proc/meminfo");
        std::filesystem::remove(path_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

  private:
    engine::ReachabilityMode before_;
    std::filesystem::path path_;
};

struct Seen {
    long allocations = 0;
    int backFlips = 0;
    int nitroBurns = 0;        // burns started
    bool crashed = false;      // the crash colliders were on at some frame
    bool lapped = false;       // respawned at the start after the end wall
    bool videoLoaded = false;  // the primary service's first rewarded video loaded
};

Seen RideWarm(const Ride& ride) {
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::Prefs::OpenInMemory();
    Device device(ride.network);
    auto runtime = std::make_unique<engine::EngineRuntime>();
    engine::World& world = runtime->world();
    world.random().InitState(1);
    game::RegisterGameScenes(world.scenes());
    world.scenes().LoadSceneNow(game::kTestTrackScene);
    const bool afterLaunch = ride.opened == Opened::AfterLaunch;
    if (afterLaunch) launch_first::RunLaunch(world);  // the level is loaded after the launch
    std::unique_ptr<engine::InputScriptPlayer> player;
    if (ride.script) {
        player = std::make_unique<engine::InputScriptPlayer>(
            world, engine::InputScript::Parse(
                       launch_first::Shifted(ride.script, world.clock().unscaledTime), ride.name));
        world.AddSubsystem(player.get());
    }
    if (afterLaunch) world.scenes().LoadSceneNow(game::kTestTrackScene);
    world.Frame(0.02f);
    auto bike = [] { return game::Singleton<game::BikeController>::instance.get(); };
    if (!ride.script && bike()) bike()->input->AccelerateDown();
    Seen seen;
    bool burning = false;
    allocation_counter::Start();
    for (int i = 0; i < ride.frames; ++i) {
        world.Frame(0.02f);
        game::BikeController* b = bike();
        if (!b) continue;
        if (b->Nos_active && !burning) ++seen.nitroBurns;
        burning = b->Nos_active;
        for (const auto& c : b->crashColliders)
            if (c && c->enabled()) seen.crashed = true;
        if (!ride.script && b->transform()->position().z < game::kTestTrackEndZ) {
            b->Enable(game::kTestTrackStart, engine::Quaternion::Euler(0, 180, 0), false);
            b->input->AccelerateDown();
            seen.lapped = true;
        }
    }
    seen.allocations = allocation_counter::Stop();
    if (game::BikeController* b = bike()) seen.backFlips = b->backFlips();
    if (game::_ads_manager* ads = game::_ads_manager::Instance())
        seen.videoLoaded = ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded();
    if (player) world.RemoveSubsystem(player.get());
    return seen;
}

TEST(WarmFrames, ARideOnTheLoadedTrackAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // The full ride lasts 50 s: a level opened at launch meets every start-up timer of the
    // services (the last, the fallback's first load, is due at about 17 s) inside it.
    const Ride fullRides[] = {
        {"full ride", kFullRide, 2500},
        {"full ride opened at launch", kFullRide, 2500, Opened::AtLaunch},
        {"full ride opened at launch with network", kFullRide, 2500, Opened::AtLaunch, true},
    };
    for (const Ride& ride : fullRides) {
        SCOPED_TRACE(ride.name);
        const Seen s = RideWarm(ride);
        EXPECT_EQ(s.allocations, 0);
        // The ride did what it is for.
        EXPECT_GE(s.backFlips, 1);
        EXPECT_GE(s.nitroBurns, 2);
        EXPECT_TRUE(s.crashed);
        EXPECT_EQ(s.videoLoaded, ride.network);
    }
    {
        const Seen s = RideWarm({"throttle laps", nullptr, 3000});
        EXPECT_EQ(s.allocations, 0);
        EXPECT_TRUE(s.lapped);  // past the loop and the fence to the end wall
    }
}

// A bet race (mode 4) on the loaded track: the throttle held against an opponent bike spawned
// from the game's templates beside the start, with the rubber band, the standing against a
// finish line down the track, the crowns and the opponent's name plate, frame after frame.
// (A real level's pick-ups and explosions are ridden through below.)
TEST(WarmFrames, ABetRaceAgainstTheOpponentBikeAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::Prefs::OpenInMemory();
    auto runtime = std::make_unique<engine::EngineRuntime>();
    engine::World& world = runtime->world();
    world.random().InitState(1);
    game::RegisterGameScenes(world.scenes());
    world.scenes().LoadSceneNow(game::kTestTrackScene);
    launch_first::RunLaunch(world);
    world.scenes().LoadSceneNow(game::kTestTrackScene);
    game::PrefrencesManager::Shared().lastSelectedMode = 4;
    game::PrefrencesManager::Shared().betAmount = 10000;
    engine::GameObject* finish = engine::GameObject::Create("finish line");
    finish->SetTag("Finish");
    finish->transform()->SetPosition({0, 1, -560});
    const game::BikesDataContainer bikes = game::BikesDataContainer::Default();
    engine::GameObject* opponentBike = bikes.aiBikes.at(2)(
        game::kTestTrackStart + engine::Vector3(1.2f, 0, 0), engine::Quaternion::Euler(0, 180, 0));
    auto* ai = opponentBike->GetComponent<game::AIBikeController>();
    ASSERT_NE(ai, nullptr);
    world.Frame(0.02f);
    game::BikeController* bike = game::Singleton<game::BikeController>::instance.get();
    ASSERT_NE(bike, nullptr);
    bike->input->AccelerateDown();
    for (int i = 0; i < 50; ++i)
        world.Frame(0.02f);
    bool opponentLed = false, playerLed = false;
    allocation_counter::Start();
    for (int i = 0; i < 1500; ++i) {
        world.Frame(0.02f);
        (ai->isLeadingPlayer ? opponentLed : playerLed) = true;
    }
    const long allocations = allocation_counter::Stop();
    EXPECT_EQ(allocations, 0);
    // The race ran: the opponent rode down the track on the rubber band, and the lead changed.
    EXPECT_LT(opponentBike->transform()->position().z, -300);
    EXPECT_TRUE(opponentLed && playerLed);
}

// A multiplayer race on desert level 1: the two scripted riders racing with their sliders.
TEST(WarmFrames, AMultiplayerRaceAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::Prefs::OpenInMemory();
    auto runtime = std::make_unique<engine::EngineRuntime>();
    engine::World& world = runtime->world();
    world.random().InitState(1);
    game::RegisterGameScenes(world.scenes());
    world.scenes().LoadSceneNow(game::kTestTrackScene);
    launch_first::RunLaunch(world);
    game::PrefrencesManager& p = game::PrefrencesManager::Shared();
    p.lastSelectedMode = 2;
    p.lastSelecteEnvironment = 0;
    p.lastSelecteLevel = 0;
    world.scenes().LoadSceneNow(game::GameplaySceneOf(0));
    for (int i = 0;
         i < 500 && !(game::GameManager::instance && game::GameManager::instance->isStart); ++i)
        world.Frame(0.02f);
    ASSERT_TRUE(game::GameManager::instance && game::GameManager::instance->isStart);
    // The player waits at the start: the frames counted are the riders' race.
    for (int i = 0; i < 100; ++i)
        world.Frame(0.02f);
    std::vector<game::Motorcycle_Controller_AI*> riders;
    world.FindObjectsOfType<game::Motorcycle_Controller_AI>(riders);
    ASSERT_EQ(riders.size(), 2u);
    std::vector<float> before;
    for (auto* r : riders)
        before.push_back(r->Progress());
    allocation_counter::Start();
    for (int i = 0; i < 1500; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(allocation_counter::Stop(), 0);
    for (std::size_t i = 0; i < riders.size(); ++i) {
        EXPECT_TRUE(riders[i]->AISlider) << "its slider was up before the frames counted";
        EXPECT_GT(riders[i]->Progress(), before[i] + 0.2f) << "it raced meanwhile";
    }
}

struct LevelRide {
    const char* name;
    int environment;
    int level;  // 0-based
};

struct LevelSeen {
    long allocations = 0;
    bool finished = false;
    int pickedUp = 0;  // collectables picked up on the way
};

// The level opened at launch, as `--level` does, on a device with network, the autopilot riding
// from the level's first frame until the finish line is crossed (what follows, the complete
// screen, is built then).
LevelSeen RideLevelWarm(const LevelRide& ride) {
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::Prefs::OpenInMemory();
    Device device(true);
    auto runtime = std::make_unique<engine::EngineRuntime>();
    engine::World& world = runtime->world();
    world.random().InitState(1);
    game::RegisterGameScenes(world.scenes());
    // In the first mode, whatever an earlier test chose.
    game::ChooseLevelForThisRun(ride.environment, ride.level, 1);
    game::Autopilot autopilot(world);
    world.AddSubsystem(&autopilot);
    world.scenes().LoadSceneNow(game::GameplaySceneOf(ride.environment));
    world.Frame(0.02f);
    LevelSeen seen;
    allocation_counter::Start();
    for (int i = 0; i < 6000 && !seen.finished; ++i) {
        world.Frame(0.02f);
        const game::GameManager* run = game::GameManager::instance.get();
        seen.finished = run && run->isWin;
    }
    seen.allocations = allocation_counter::Stop();
    if (const game::GameManager* run = game::GameManager::instance.get())
        seen.pickedUp = run->zorviFuel;
    world.RemoveSubsystem(&autopilot);
    return seen;
}

TEST(WarmFrames, ALevelRiddenToItsFinishAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // Desert 1 holds fuel cans, checkpoints, a prop that falls as the rider passes and a truck
    // blown up by its explosive; the next two add jumps and a loop.
    const LevelRide rides[] = {
        {"desert 1", 0, 0},
        {"desert 2", 0, 1},
        {"desert 3", 0, 2},
    };
    for (const LevelRide& ride : rides) {
        SCOPED_TRACE(ride.name);
        const LevelSeen s = RideLevelWarm(ride);
        EXPECT_EQ(s.allocations, 0);
        EXPECT_TRUE(s.finished);
        EXPECT_GE(s.pickedUp, 1);
    }
}

}  // namespace
