// The run report of a long run: bounded, valid JSON whatever bytes its lines held.
#include "game/scenes/run_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

// Overfills both lists to check the limit of 20000 entries. The log gets 1 + 20005 = 20006 lines,
// so 6 are dropped; analytics gets 20003 events, so 3 are.
TEST(RunReport, ALongRunKeepsItsFirstLinesAndEventsAndSaysHowManyMore) {
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    fixture::TempDir dir;
    const std::string path = (dir.path() / "report.json").string();
    engine::World world;
    // Begun before the first Log call, which makes the stray-byte line entry 0 of the report.
    game::BeginRunReport(world);
    // Keeps some 20000 lines out of the test's own output; switched back on before the checks.
    engine::log::SetStderr(false);
    engine::Log("a stray \xff byte in a line");
    for (int i = 0; i < 20005; ++i)
        engine::Log("line " + std::to_string(i));
    for (int i = 0; i < 20003; ++i)
        engine::Analytics::LogEvent(i == 0 ? "bad \xc3 event" : "event");
    engine::log::SetStderr(true);
    std::string why;
    ASSERT_TRUE(game::WriteRunReport(world, path, &why)) << why;
    std::ifstream in(path);
    const nlohmann::json r = nlohmann::json::parse(in);  // throws on invalid UTF-8
    ASSERT_EQ(r["log"].size(), 20000u);
    // The invalid byte is replaced by four plain characters, a backslash and xFF, which JSON can
    // hold.
    EXPECT_EQ(r["log"][0], "a stray \\xFF byte in a line");
    EXPECT_EQ(r["log_lines_dropped"], 6);
    ASSERT_EQ(r["analytics"].size(), 20000u);
    EXPECT_EQ(r["analytics_dropped"], 3);
    engine::log::SetSink(nullptr);
}

TEST(RunReport, AWriteThatFailsSaysWhy) {
    engine::World world;
    std::string why;
    // On Linux this device can be opened but refuses each write for lack of space, so the failure
    // comes from writing and not from opening.
    EXPECT_FALSE(game::WriteRunReport(world, "/dev/full", &why));
    EXPECT_EQ(why, "No space left on device");
}

}  // namespace
