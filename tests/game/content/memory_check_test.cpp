// The memory figures: MB rounded down from the report's kB, lines matched whatever their
// capitals and spaces, 0 before the check has run and when the report cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "game/content/check_for_low_memory.h"
#include "game/content/content_gate.h"
#include "game/content/enable_new_scene_app_open.h"

namespace game {
namespace {

// Each test writes its own report file and points the device at it, so the figures come from text
// the test chose and not from the machine it runs on.
class MemoryCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test's name both go into the file name, so two tests of one run
        // never share a report.
        path = std::filesystem::temp_directory_path() /
               ("meminfo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // memoryObj is static and outlives a test. Without this reset, figures read by an earlier
        // test could pass for this one's.
        CheckForLowMemory::memoryObj = {};
        engine::Device::SetMemoryReportPath(path.string());
    }
    void TearDown() override {
        engine::Device::SetMemoryReportPath("/proc/meminfo");
        std::filesystem::remove(path);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the check reads it. Opening it again replaces the previous report.
    void Report(const std::string& text) { std::ofstream(path) << text; }
    // A check in a scene, its figures read after `seconds`.
    CheckForLowMemory* RunCheck(float seconds) {
        auto* c = engine::GameObject::Create("Memory Check")->AddComponent<CheckForLowMemory>();
        // The small allowance absorbs float rounding in the sum: 0.06 seconds gives three frames
        // of 0.02 and not a fourth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f)
            world.Frame(0.02f);
        return c;
    }
    std::filesystem::path path;
    engine::World world;
};

TEST_F(MemoryCheckTest, FiguresAreWholeMegabytesOfTheReport) {
    struct Case {
        const char* report;
        int total, available;
    };
    const Case cases[] = {
        // 3000 × 1024 + 500 kB total, 1024 × 1024 kB available: the remainder is dropped.
        {"MemTotal:        3072500 kB\nMemFree:  1000 kB\nMemAvailable:    1048576 kB\n", 3000,
         1024},
        // Capitals and a space before the colon still count.
        {"MEMTOTAL : 2048000 kB\nmem available:  614400 kB\n", 2000, 600},
        {"MemTotal: 1023 kB\nMemAvailable: 2047 kB\n", 0, 1},
        // No available line: that figure stays 0.
        {"MemTotal: 4096000 kB\nSwapTotal: 99 kB\n", 4000, 0},
    };
    for (const Case& c : cases) {
        CheckForLowMemory::memoryObj = {};
        Report(c.report);
        auto* check = engine::GameObject::Create("check")->AddComponent<CheckForLowMemory>();
        // No frame runs in this loop, so the check is made the current one by hand and asked for
        // its figures directly, without the wait after start.
        CheckForLowMemory::insCheckForLowMemory = check;
        ASSERT_TRUE(check->isMemoryAvailable());
        // The division by 1024 never rounds up: 1023 kB gives 0 MB and 2047 kB gives 1 MB.
        EXPECT_EQ(check->totalMemory, c.total) << c.report;
        EXPECT_EQ(check->currentMemeory, c.available) << c.report;
    }
}

TEST_F(MemoryCheckTest, ReadOneTenthOfASecondAfterStartAndGateTheDownloads) {
    Report("MemTotal: 3072500 kB\nMemAvailable: 1048576 kB\n");
    // Three frames reach 0.06 seconds, short of the tenth. The three below bring it to 0.12, by
    // which time the report has been read.
    CheckForLowMemory* check = RunCheck(0.06f);
    EXPECT_EQ(check->totalMemory, 0);
    EXPECT_EQ(check->currentMemeory, 0);
    EXPECT_FALSE(canDownloadData());
    for (int i = 0; i < 3; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(check->totalMemory, 3000);
    EXPECT_EQ(check->currentMemeory, 1024);
    EXPECT_TRUE(canDownloadData());
}

// A run that states its memory reads those figures, whatever the machine's report says.
TEST_F(MemoryCheckTest, StatedFiguresTakeThePlaceOfTheReport) {
    Report("MemTotal: 3072500 kB\nMemAvailable: 1048576 kB\n");
    engine::MemoryFigures stated;
    // The available figure comes first and the total second, both in MB.
    ASSERT_TRUE(engine::Device::ParseMemoryFigures("400:8000", stated));
    engine::Device::SetStatedMemory(stated);
    CheckForLowMemory* check = RunCheck(0.2f);
    EXPECT_EQ(check->currentMemeory, 400);
    EXPECT_EQ(check->totalMemory, 8000);
    EXPECT_FALSE(canDownloadData());
    // The stated figures are held by the device, not by the check, so they must be withdrawn or
    // they would hide the report from later tests.
    engine::Device::SetStatedMemory(std::nullopt);
    ASSERT_TRUE(check->isMemoryAvailable());
    EXPECT_EQ(check->currentMemeory, 1024);  // the report again
    // Both numbers are required, with no space inside them, and the available figure may not
    // exceed the total.
    for (const char* bad : {"", "400", "400:", ":8000", "9000:8000", "4 00:8000", "1:3000000"})
        EXPECT_FALSE(engine::Device::ParseMemoryFigures(bad, stated)) << bad;
}

TEST_F(MemoryCheckTest, AMissingReportLeavesTheFiguresAtZero) {
    std::filesystem::remove(path);
    EXPECT_FALSE(CheckForLowMemory::loadMemInfo());
    CheckForLowMemory* check = RunCheck(0.2f);
    EXPECT_EQ(check->totalMemory, 0);
    EXPECT_EQ(check->currentMemeory, 0);
    EXPECT_FALSE(canDownloadData());
}

TEST(MemoryValue, FirstRunOfDigitsOrZero) {
    EXPECT_EQ(CheckForLowMemory::mVal("memtotal:123kb"), 123);
    // Reading stops at the first character after the digits, so the later 22 is not joined to the
    // 1.
    EXPECT_EQ(CheckForLowMemory::mVal("a1b22"), 1);
    EXPECT_EQ(CheckForLowMemory::mVal("memavailable:kb"), 0);
    EXPECT_EQ(CheckForLowMemory::mVal("memtotal:99999999999kb"), 0);  // past 32 bits
}

TEST(SplashHandOver, IntroductionOnTheFirstLaunchOnly) {
    // Scene 2 needs both a first launch and an introduction to show. Any other combination here
    // goes to scene 1.
    EXPECT_EQ(EnableNewSceneAppOpen::NextScene(1, true), 2);
    EXPECT_EQ(EnableNewSceneAppOpen::NextScene(2, true), 1);
    EXPECT_EQ(EnableNewSceneAppOpen::NextScene(7, true), 1);
    EXPECT_EQ(EnableNewSceneAppOpen::NextScene(1, false), 1);  // no introduction yet
}

}  // namespace
}  // namespace game
