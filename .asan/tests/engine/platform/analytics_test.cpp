/*
 * Checks the route of an analytics event: a static front hands it to whichever service is set, or
 * drops it when there is none. The recording service keeps events in memory and can pass them on,
 * here to the one that writes a JSON object per line to a file. The service setting is global, so
 * tests that set one also clear it.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/engine/platform/temp_dir.h"

using namespace engine;

namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // parse throws on a malformed line, which fails the test; a file that cannot be opened yields
    // an empty list.
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// Restores "no service" whatever a test leaves behind.
struct ServiceGuard {
    ~ServiceGuard() { Analytics::SetService(nullptr); }
};

}  // namespace

TEST(Analytics, WithoutAServiceEventsAreDropped) {
    ServiceGuard guard;
    Analytics::SetService(nullptr);
    Analytics::LogEvent("nobody_listens");  // must simply do nothing
    RecordingAnalytics rec;
    Analytics::SetService(&rec);
    Analytics::LogStandardEvent("play_button");
    // Just the second event: the one sent earlier was not held back for a later service.
    ASSERT_EQ(rec.events().size(), 1u);
    EXPECT_EQ(rec.events()[0].name, "play_button");
    EXPECT_TRUE(rec.events()[0].standard);
}

TEST(Analytics, JsonLinesAppendOneReadableLinePerEventAcrossRuns) {
    ServiceGuard guard;
    fixture::TempDir dir;
    const std::string path = (dir.path() / "analytics.jsonl").string();
    {
        JsonLinesAnalytics file(path);
        RecordingAnalytics tee(&file);
        Analytics::SetService(&tee);
        const AnalyticsParameter params[] = {{"wifi", 1}, {"data", 0}};
        Analytics::LogEvent("PlayTime20", params);
        Analytics::LogStandardEvent("nitro_counter0_Level3");
        EXPECT_EQ(tee.events().size(), 2u);
        // Cleared while tee and file still live, since both are destroyed at the closing brace.
        Analytics::SetService(nullptr);
    }
    {
        JsonLinesAnalytics file(path);  // a later launch adds to the same file
        file.LogEvent("SessionCount2", {});
        // The byte 0xff is never valid UTF-8; such a name must still give a line that parses, and
        // just the text before the byte is checked.
        file.LogEvent("bad \xff byte", {});
    }
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "PlayTime20");
    EXPECT_EQ(lines[0]["parameters"]["wifi"], 1);
    EXPECT_EQ(lines[0]["parameters"]["data"], 0);
    EXPECT_EQ(lines[1]["kind"], "standard");
    EXPECT_EQ(lines[1]["name"], "nitro_counter0_Level3");
    EXPECT_FALSE(lines[1].contains("parameters"));
    EXPECT_EQ(lines[2]["name"], "SessionCount2");
    EXPECT_EQ(lines[3]["name"].get<std::string>().substr(0, 4), "bad ");
}

TEST(Analytics, AFileThatCannotBeOpenedCostsOneLogLine) {
    fixture::TempDir dir;
    LogCapture log;
    // The folder does not exist. The capture is in place before the constructor runs, so a message
    // logged on opening counts too.
    JsonLinesAnalytics file((dir.path() / "missing-folder" / "analytics.jsonl").string());
    file.LogEvent("a", {});
    file.LogStandardEvent("b");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("events are dropped"));
}
