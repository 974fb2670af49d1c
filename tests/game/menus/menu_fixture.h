#pragma once
// A fresh launch's store and record on a device whose memory is unknown and without network, the
// game's scenes registered in a full runtime, and the menu's state read back by view name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/ui_test_driver.h"
#include "game/content/check_for_low_memory.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/ui_view_managers.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/menu_scene.h"

namespace game::test {

class MenuTest : public ::testing::Test {
  protected:
    MenuTest() : driver(world) {
        if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
            engine::Paths::SetAssetsDir(assets);
        engine::Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        // No memory report: the figures stay 0 and nothing may be downloaded, unless a test
        // gives the device memory.
        CheckForLowMemory::memoryObj = {};
        engine::Device::SetMemoryReportPath("/nonexistent/meminfo");
        // No network either, whatever the machine has: no advertisement turns up by itself.
        engine::Device::SetReachabilityMode(engine::ReachabilityMode::Off);
        RegisterGameScenes(world.scenes());
    }
    void TearDown() override {
        world.DestroySceneObjects(0, false);
        engine::Device::SetMemoryReportPath("/proc/meminfo");
        engine::Device::SetReachabilityMode(engine::ReachabilityMode::Automatic);
    }

    PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    void OpenMenu() {
        world.scenes().LoadSceneNow(kMenuScene);
        Run(0.1f);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    void Click(const char* name) {
        driver.Click(name);
        Run(0.02f);
    }
    UIViewManagers& views() { return *UIViewManagers::viewManagerInstance.get(); }
    GenericButtonsManager& buttons() {
        return *GenericButtonsManager::genericButtonManagerInstance.get();
    }
    std::string Current() {
        UIViews* v = views()._currentView.get();
        return v ? v->gameObject()->name() : "";
    }
    bool Shown(const char* name) {
        engine::GameObject* o = driver.Find(name);
        return o && o->activeInHierarchy();
    }
    UIViews* View(const char* name) {
        for (const auto& v : views()._ui_Views)
            if (v && v->gameObject()->name() == name) return v.get();
        return nullptr;
    }

    engine::EngineRuntime runtime;
    engine::World& world = runtime.world();
    engine::UiTestDriver driver;
};

}  // namespace game::test
