// The downloadable environments as the player meets them: the background chain after launch
// with its memory gate and stages, content kept from an earlier launch, the menu's download
// panel, the gameplay scene's panel behind the complete screen, and a level opened without its
// content, which fetches it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/curl_content_service.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_driver.h"
#include "game/content/check_for_low_memory.h"
#include "game/content/content_data_container.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/content/download_dependencies_manager_menu.h"
#include "game/level/complete_stats.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/level_manager.h"
#include "game/menus/level_selection_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/menu_scene.h"
#include "game/services/ads_manager.h"
#include "tests/support/content_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::AsyncOperationStatus;

// A launch on a device with memory to spare and the network on, the content served by a
// scripted service (nothing stored unless the test says so).
class ContentTest : public ::testing::Test {
  protected:
    // Sets global state that outlives a single test: preferences, the shared record, the device's
    // modes, the download flag and the current service. A test that needs something else changes
    // it after this has run, and the destructor puts the device and service settings back.
    ContentTest() : driver(world) {
        if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
            engine::Paths::SetAssetsDir(assets);
        engine::Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        MarkProgressLoaded(true);
        // This path stands in for the system's memory report, so the machine running the tests
        // does not decide the outcome; the figures come from Memory().
        engine::Device::SetMemoryReportPath("/nonexistent/meminfo");
        engine::Device::SetReachabilityMode(engine::ReachabilityMode::On);
        ContentDataContainer::canDownloadData = false;
        service = std::make_unique<test::ScriptedContentService>();
        engine::ContentService::SetCurrent(service.get());
        RegisterGameScenes(world.scenes());
    }
    // The scene objects go first, while a service is still set for them. The current service is
    // then cleared before the members are destroyed, because the fixture owns the scripted service
    // and the global would otherwise point at a freed object.
    ~ContentTest() override {
        world.DestroySceneObjects(0, false);
        engine::ContentService::SetCurrent(nullptr);
        engine::Device::SetMemoryReportPath("/proc/meminfo");
        engine::Device::SetReachabilityMode(engine::ReachabilityMode::Automatic);
        ContentDataContainer::canDownloadData = false;
    }

    // The memory figures of the device (MB), as the launch's check would read them.
    void Memory(int availableMb, int totalMb) {
        // Reuses the checker if one exists, so a test may call this before or after a scene brings
        // its own.
        if (!CheckForLowMemory::insCheckForLowMemory)
            engine::GameObject::Create("Memory Check")->AddComponent<CheckForLowMemory>();
        CheckForLowMemory* m = CheckForLowMemory::insCheckForLowMemory.get();
        // Drops the calls the checker has already scheduled, so that none of them runs after the
        // figures below are set.
        m->CancelInvoke();
        m->currentMemeory = availableMb;
        m->totalMemory = totalMb;
    }
    // Creates the container on first use only. Creating it is what starts the launch behaviour, so
    // the service, network mode and memory figures have to be in place before the first call.
    ContentDataContainer* Container() {
        if (!ContentDataContainer::Instance())
            engine::GameObject::Create("ContentDataContainer")
                ->AddComponent<ContentDataContainer>();
        return ContentDataContainer::Instance();
    }
    void Run(float seconds) {
        // Whole frames of 20 ms, rounded: 7.9 s is 395 frames and 2.2 s is 110. A call with 0.02
        // is exactly one frame.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // A missing object counts as not shown, and so does one whose parent is switched off.
    bool Shown(const char* name) {
        engine::GameObject* o = driver.Find(name);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const char* path) {
        engine::GameObject* o = driver.Find(path);
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // An environment consists of two packs here, its scenery and its first level, and counts as
    // present only when both have arrived.
    void SucceedEnvironment(const char* env) {
        service->Succeed(std::string(env) + "/scenery");
        service->Succeed(std::string(env) + "/01");
    }
    PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    int Scene() { return world.scenes().activeSceneBuildIndex(); }

    // The order of these members matters: world refers into runtime and driver is built from
    // world, so runtime has to come first and is destroyed last.
    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    engine::UiTestDriver driver;
    std::unique_ptr<test::ScriptedContentService> service;
};

// The fraction is rounded before it is turned into hundreds: 0.12345 becomes 0.1235 and reads
// "12.35 %", while 0.99999 becomes 1 and reads "100 %". Trailing zeros are dropped, so a half is
// "50 %".
TEST(DownloadPercent, TheFractionRoundedToFourDecimalsInHundreds) {
    struct Case {
        float fraction;
        const char* text;
    } cases[] = {{0.375f, "37.5 %"},    {0, "0 %"},          {1, "100 %"},
                 {0.12345f, "12.35 %"}, {0.99999f, "100 %"}, {0.5f, "50 %"}};
    for (const Case& c : cases)
        EXPECT_EQ(DownloadPercentText(c.fraction), c.text) << c.fraction;
}

TEST_F(ContentTest, TheChainWaitsForTheMemoryGateThenFetchesLavaSnowAndCityInTurn) {
    Memory(2048, 4096);
    ContentDataContainer* c = Container();
    EXPECT_TRUE(c->isUserHaveInternet);
    // Just short of the gate at 8 s. Together with the 2.2 s below this makes 10.1 s, slightly
    // past the moment the chain begins.
    Run(7.9f);
    EXPECT_FALSE(ContentDataContainer::canDownloadData);  // the gate has not run yet
    EXPECT_TRUE(service->requested.empty());
    Run(2.2f);  // the gate at 8 s, the chain 2 s later
    EXPECT_TRUE(ContentDataContainer::canDownloadData);
    ASSERT_TRUE(c->levelGroupsHandleLava);
    EXPECT_EQ(service->requested, (std::vector<std::string>{"lava/scenery", "lava/01"}));

    // The stage reports the mean of its two packs: (1.0 + 0.5) / 2 = 0.75.
    service->Progress("lava/scenery", 1.0f);
    service->Progress("lava/01", 0.5f);
    Run(0.02f);
    EXPECT_FLOAT_EQ(c->levelGroupsHandleLava->GetDownloadStatus(), 0.75f);
    SucceedEnvironment("lava");
    // Ends inside the 0.2 s delay, so the flag must still be down; the next run brings the total
    // to 0.3 s.
    Run(0.1f);
    EXPECT_FALSE(c->isLavaLoaded);  // read 0.2 s after the stage ended
    Run(0.2f);
    EXPECT_TRUE(c->isLavaLoaded);
    // The flag has to reach the progress record as well as the container, which lives only as long
    // as its scene object.
    EXPECT_TRUE(record().isLavaLoaded);
    EXPECT_FLOAT_EQ(c->levelGroupsHandleLava->GetDownloadStatus(), 1.0f);
    ASSERT_TRUE(c->levelGroupsHandleSnow);  // the snow stage at once on a device this big
    SucceedEnvironment("snow");
    Run(0.3f);
    EXPECT_TRUE(c->isSnowLoaded);
    SucceedEnvironment("city");
    Run(0.3f);
    EXPECT_TRUE(c->isCityLoaded);
    EXPECT_TRUE(record().isCityLoaded);
}

TEST_F(ContentTest, AFailedPackFailsItsStageAndTheFlagStaysDown) {
    Memory(2048, 4096);
    ContentDataContainer* c = Container();
    Run(10.1f);
    // One pack succeeds and the other fails, which shows that a half-delivered environment fails
    // as a whole.
    service->Succeed("lava/scenery");
    service->Fail("lava/01");
    Run(0.3f);
    ASSERT_TRUE(c->levelGroupsHandleLava);
    EXPECT_EQ(c->levelGroupsHandleLava->Status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(c->isLavaLoaded);
    EXPECT_FALSE(c->levelGroupsHandleSnow);  // the snow waits for the lava
    // Choosing again starts the chain from the beginning.
    c->LoadThingOnAWake();
    // One frame lets the restarted chain make its requests before they are answered.
    Run(0.02f);
    SucceedEnvironment("lava");
    Run(0.3f);
    EXPECT_TRUE(c->isLavaLoaded);
}

// Each case spoils a single condition and leaves the others ample: the network, 599 MB available,
// or 1999 MB in total. A failure therefore points at one check of the gate.
TEST_F(ContentTest, WithoutNetworkOrMemoryNothingIsFetched) {
    struct Case {
        const char* name;
        bool network;
        int available, total;
    } cases[] = {{"no network", false, 4096, 8192},
                 {"little memory available", true, 599, 8192},
                 {"a small device", true, 4096, 1999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The previous case's objects are removed, with a frame to finish, before the service they
        // used is replaced. Container() then builds a new container that sees this case's
        // settings.
        world.DestroySceneObjects(0, false);
        Run(0.02f);
        service = std::make_unique<test::ScriptedContentService>();
        engine::ContentService::SetCurrent(service.get());
        engine::Device::SetReachabilityMode(k.network ? engine::ReachabilityMode::On
                                                      : engine::ReachabilityMode::Off);
        Memory(k.available, k.total);
        ContentDataContainer* c = Container();
        EXPECT_EQ(c->isUserHaveInternet, k.network);
        // Longer than the 10 s after which the chain would have begun, so an empty request list
        // means refused and not merely too early.
        Run(12);
        EXPECT_FALSE(ContentDataContainer::canDownloadData);
        // The service is not even initialised, so the catalogue is not asked for either.
        EXPECT_EQ(service->initialisations, 0);
        EXPECT_TRUE(service->requested.empty());
        EXPECT_FALSE(c->isLavaLoaded);
    }
}

TEST_F(ContentTest, ContentKeptFromAnEarlierLaunchCountsAtOnceWithoutFetching) {
    // Switched off before the container exists, so whatever counts as present can only come from
    // the store.
    engine::Device::SetReachabilityMode(engine::ReachabilityMode::Off);
    service->StoreEverything();
    service->Forget("city/01");  // the city's level is missing: lava and snow only
    ContentDataContainer* c = Container();
    // No frame runs between creating the container and these checks: stored content has to count
    // from the moment of creation.
    EXPECT_TRUE(c->isLavaLoaded);
    EXPECT_TRUE(c->isSnowLoaded);
    EXPECT_FALSE(c->isCityLoaded);
    EXPECT_TRUE(record().isSnowLoaded);
    Run(12);
    EXPECT_TRUE(service->requested.empty());
}

// The menu: the level selection of an environment not yet downloaded.
class MenuContentTest : public ContentTest {
  protected:
    // Takes the player's route to a lava level: menu scene, mode and environment in the record,
    // then the level button. The memory figures and canDownloadData must be set beforehand, as the
    // choice is acted on at once. `level` counts from 0.
    void ChooseLava(int level) {
        world.scenes().LoadSceneNow(kMenuScene);
        Run(0.1f);
        _ads_manager::Instance()->isUserHaveInternet = true;
        record().lastSelectedMode = 1;
        record().lastSelecteEnvironment = 1;
        LevelSelectionManager::ins->SelectionLevelNumber(level);
        Run(0.02f);
    }
};

TEST_F(MenuContentTest, TheDownloadPanelShowsTheProgressAndOpensTheLevelWhenItArrives) {
    Memory(2048, 4096);
    Run(0.02f);
    ContentDataContainer::canDownloadData = true;  // the launch's gate has passed
    ChooseLava(0);
    ASSERT_TRUE(Shown("DownloadPanel"));
    EXPECT_TRUE(DownloadDependenciesManagerMenu::ins->showForLava);
    EXPECT_EQ(DownloadDependenciesManagerMenu::ins->loadedScene, 5);
    // The panel shows the mean of the two packs: (0.5 + 0.25) / 2 = 0.375, printed as 37.5 %.
    service->Progress("lava/scenery", 0.5f);
    service->Progress("lava/01", 0.25f);
    Run(0.04f);
    EXPECT_EQ(TextOf("DownloadPanel/Panel/Percent"), "37.5 %");
    SucceedEnvironment("lava");
    Run(0.3f);  // present 0.2 s after the stage ended
    // The panel closes first and the scene changes later: at 0.3 s the menu is still active, and
    // the level's scene is checked after another 1.2 s.
    EXPECT_FALSE(Shown("DownloadPanel"));
    EXPECT_EQ(Scene(), kMenuScene);
    Run(1.2f);
    EXPECT_EQ(Scene(), 5);
    Run(0.1f);
    GameLevelManagerController* level = GameLevelManagerController::ins.get();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->_level_manager.get(), nullptr);  // built from the downloaded pack
}

// Runs the same path for both ways a download can fail, since the player must get the same notice
// and a working retry whether the catalogue or a single pack is at fault.
TEST_F(MenuContentTest, AFailedDownloadShowsItsNoticeAndTheRetryStartsAgain) {
    for (bool catalogueFails : {false, true}) {
        SCOPED_TRACE(catalogueFails ? "no catalogue" : "a pack failed");
        world.DestroySceneObjects(0, false);
        Run(0.02f);
        service = std::make_unique<test::ScriptedContentService>();
        engine::ContentService::SetCurrent(service.get());
        service->initialisationFails = catalogueFails;
        Memory(2048, 4096);
        Run(0.02f);
        ContentDataContainer::canDownloadData = true;
        ChooseLava(0);
        // Only the pack case has requests to answer; when the catalogue fails, the failure comes
        // from the initialisation itself.
        if (!catalogueFails) {
            service->Succeed("lava/scenery");
            service->Fail("lava/01");
        }
        Run(0.3f);
        EXPECT_TRUE(Shown("DownloadPanel"));
        EXPECT_TRUE(Shown("DownloadPanel/Panel/DownloadFailed"));
        EXPECT_FALSE(ContentDataContainer::Instance()->isLavaLoaded);
        // Cleared before the click, because the retry has to get through the initialisation again.
        service->initialisationFails = false;
        driver.Click("DownloadPanel/Panel/DownloadFailed/Retry");
        // The frames give the retry time to hide the notice and ask for the packs before they are
        // answered.
        Run(0.04f);
        EXPECT_FALSE(Shown("DownloadPanel/Panel/DownloadFailed"));
        SucceedEnvironment("lava");
        Run(1.6f);
        EXPECT_EQ(Scene(), 5);
    }
}

// In the third case the network is on and canDownload is true, so the notice can come only from
// the environment and the 2200 MB total: passing the general gate is not enough for the snow.
TEST_F(MenuContentTest, NoticesInsteadOfTheDownload) {
    struct Case {
        const char* name;
        bool network, canDownload;
        int environment, totalMb;
        const char* notice;
    } cases[] = {
        {"no network", false, true, 1, 4096, "NoInternet"},
        {"before the gate or too little memory", true, false, 1, 4096, "MemoryNotice"},
        {"the snow on a device too small for it", true, true, 2, 2200, "MemoryNotice"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world.DestroySceneObjects(0, false);
        Run(0.02f);
        service = std::make_unique<test::ScriptedContentService>();
        // If a download were started in spite of the notice, it would finish by itself and show up
        // in the checks on the scene and on the snow's presence.
        service->autoComplete = true;  // what is asked for arrives
        engine::ContentService::SetCurrent(service.get());
        Memory(2048, k.totalMb);
        ContentDataContainer::canDownloadData = k.canDownload;
        world.scenes().LoadSceneNow(kMenuScene);
        Run(0.1f);
        _ads_manager::Instance()->isUserHaveInternet = k.network;
        record().lastSelectedMode = 1;
        record().lastSelecteEnvironment = k.environment;
        LevelSelectionManager::ins->SelectionLevelNumber(0);
        Run(0.5f);
        EXPECT_TRUE(Shown(k.notice));
        EXPECT_FALSE(Shown("DownloadPanel"));
        // With the 0.5 s above this makes 2 s, more than the 1.5 s in which the successful
        // download test reaches its level, so a late scene change would be caught.
        Run(1.5f);
        EXPECT_EQ(Scene(), kMenuScene);
        EXPECT_FALSE(ContentDataContainer::EnvironmentPresent(2));
    }
}

TEST_F(ContentTest, TheCompleteScreensNextEnvironmentStillDownloadingShowsTheGameplayPanel) {
    Memory(2048, 4096);
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 0;
    // Levels count from 0, so 19 is the twentieth. Going on from it must move the record to
    // environment 1, level 0, which is checked once the download is done.
    record().lastSelecteLevel = 19;  // the desert's last level: next is the lava
    world.scenes().LoadSceneNow(GameplaySceneOf(0));
    Run(0.1f);
    _ads_manager::Instance()->isUserHaveInternet = true;
    ContentDataContainer::canDownloadData = true;
    // Called directly to skip the 10 s wait, so the lava is already being fetched when the
    // complete screen asks for it. The panel has to follow that running download.
    ContentDataContainer::Instance()->LoadThingOnAWake();  // the background chain is on
    Run(0.04f);
    engine::GameObject* complete = CompleteStats::Build();
    ASSERT_NE(complete, nullptr);
    Run(0.1f);
    CompleteStats::insCompleteStats->LoadNextLevelCheckMultiplayer();
    Run(0.02f);
    DependenciesManagerGameplay* panel = DependenciesManagerGameplay::ins.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown("CompletePanel/Download"));
    EXPECT_TRUE(panel->showDownloadedRatio);
    EXPECT_TRUE(panel->showForLava);
    service->Progress("lava/scenery", 1.0f);
    service->Progress("lava/01", 0.5f);
    Run(0.04f);
    EXPECT_EQ(TextOf("CompletePanel/Download/Percent"), "75 %");
    SucceedEnvironment("lava");
    Run(0.3f);
    // The flag must drop when the panel hands over, so that later frames do not open the level a
    // second time.
    EXPECT_FALSE(panel->showDownloadedRatio);  // handed over once
    EXPECT_FALSE(Shown("CompletePanel/Download"));
    EXPECT_EQ(record().lastSelecteEnvironment, 1);
    EXPECT_EQ(record().lastSelecteLevel, 0);
    Run(1.2f);
    EXPECT_EQ(Scene(), 5);
}

// Covers a gameplay scene entered without passing the menu. No memory figures are set and the
// network is reported off, yet the packs are still requested: this route does not depend on the
// background chain's gate.
TEST_F(ContentTest, ALevelOpenedWithoutItsContentFetchesItFirstAndCanRetry) {
    engine::Device::SetReachabilityMode(engine::ReachabilityMode::Off);  // a local address
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 2;
    record().lastSelecteLevel = 0;
    world.scenes().LoadSceneNow(GameplaySceneOf(2));
    Run(0.04f);
    EXPECT_EQ(GameLevelManagerController::ins.get(), nullptr);  // no level without its content
    EXPECT_TRUE(Shown("ContentFetch/Download"));
    service->Succeed("snow/scenery");
    service->Fail("snow/01");
    Run(0.04f);
    EXPECT_TRUE(Shown("ContentFetch/Download/DownloadFailed"));
    driver.Click("ContentFetch/Download/DownloadFailed/Retry");
    Run(0.04f);
    // Only the pack that failed is answered again; the scenery that arrived on the first try still
    // counts.
    service->Succeed("snow/01");
    Run(0.1f);
    // The level opens under the same scene index the player asked for, so the fetch does not send
    // them back to the menu.
    EXPECT_EQ(Scene(), GameplaySceneOf(2));
    GameLevelManagerController* level = GameLevelManagerController::ins.get();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->_level_manager.get(), nullptr);
    EXPECT_TRUE(level->ActiveLevel()->activeInHierarchy());
    EXPECT_FALSE(Shown("ContentFetch/Download"));
}

// The real service against the content folder the build makes: a pack altered on the way is
// refused with a log line and nothing of it is played.
TEST_F(ContentTest, AnAlteredPackFromTheAddressIsNeverPlayed) {
    // The folder is fixed at build time and is only read; the test alters a copy, so other tests
    // see the content unchanged.
    const fs::path built = STUNTBIKE_TEST_CONTENT;
    ASSERT_TRUE(fs::exists(built / "catalogue.json"));
    const fs::path dir =
        fs::temp_directory_path() /
        ("content-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted earlier run may have left, since packs already in the store would
    // change the result.
    fs::remove_all(dir);
    fs::create_directories(dir / "served");
    fs::copy(built, dir / "served", fs::copy_options::recursive);
    // A trailing space leaves the JSON valid, so parsing alone would accept the file and only a
    // check of the pack's bytes can refuse it. The temporary stream closes at the end of the
    // statement, so the byte is written before the service reads the folder.
    std::ofstream(dir / "served/lava/01.tmj", std::ios::app) << " ";  // one byte more
    engine::CurlContentService curl("file://" + (dir / "served").string(),
                                    (dir / "store").string());
    engine::ContentService::SetCurrent(&curl);
    // Starts capturing before the scene loads, because the refusal is logged during the frames
    // that follow.
    engine::LogCapture log;
    record().lastSelecteEnvironment = 1;
    record().lastSelecteLevel = 0;
    world.scenes().LoadSceneNow(GameplaySceneOf(1));
    Run(0.1f);
    EXPECT_TRUE(log.Contains("Content pack lava/01 failed and is not used"));
    EXPECT_TRUE(Shown("ContentFetch/Download/DownloadFailed"));
    EXPECT_EQ(GameLevelManagerController::ins.get(), nullptr);
    // The refused pack must not reach the store either, or a later launch could count it as
    // present.
    EXPECT_FALSE(fs::exists(dir / "store/lava/01.tmj"));
    // Mended at the address, the retry brings it and the level opens.
    fs::copy_file(built / "lava/01.tmj", dir / "served/lava/01.tmj",
                  fs::copy_options::overwrite_existing);
    driver.Click("ContentFetch/Download/DownloadFailed/Retry");
    Run(0.1f);
    ASSERT_NE(GameLevelManagerController::ins.get(), nullptr);
    EXPECT_NE(GameLevelManagerController::ins->_level_manager.get(), nullptr);
    // The curl service is local to this test, so the fixture's own service is made current again
    // before it goes out of scope. The scene objects are removed before the folder their content
    // came from is deleted.
    engine::ContentService::SetCurrent(service.get());
    world.DestroySceneObjects(0, false);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
