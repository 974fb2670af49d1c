/*
 * Tests the static Analytics front together with two services that can stand behind it: a recorder
 * that keeps events in memory and a writer that appends them to a file as JSON, one per line. The
 * front holds one service pointer for the whole process, so a test that sets it has to clear it
 * before the service goes away. The recorder can pass events on to a next service, which lets a
 * single call reach both memory and disk. File tests close the writer first, then read the file
 * back and parse it.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/engine/platform/temp_dir.h"

using namespace engine;

namespace {

// A line that isn't valid JSON, an empty one included, makes parse throw and so fails the calling
// test. A missing file just gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// Restores "no service" whatever a test leaves behind.
struct ServiceGuard {
    // A destructor does this because a failed ASSERT returns from the test early. The services are
    // locals of the tests, so a pointer left set would dangle in the next one.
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
    // Exactly one: the event logged without a service was not queued for whichever service came
    // next.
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
        // Must come before the closing brace, which destroys both services the front could still
        // reach.
        Analytics::SetService(nullptr);
    }
    {
        JsonLinesAnalytics file(path);  // a later launch adds to the same file
        file.LogEvent("SessionCount2", {});
        // The byte 0xff is never valid UTF-8, which a JSON library may refuse to write. The event
        // must still become a parseable line; only the text before the bad byte is checked further
        // down.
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

TEST(Analytics, WhateverTheFileHoldsTheNextEventIsALineOfItsOwn) {
    fixture::TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    struct Case {
        const char* what;
        // A std::string with an explicit length, because the second case starts with a NUL byte
        // that would end a C string at once.
        std::string before;
    } cases[] = {
        {"a line cut off", "{\"kind\":\"event\",\"na"},
        {"not JSON at all", std::string("\x00\xff garbage\n\x01", 12)},
        {"whole lines", "{\"kind\":\"event\",\"name\":\"old\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::WriteFile(path, c.before);
        LogCapture log;
        {
            JsonLinesAnalytics file(path.string());
            file.LogEvent("SessionCount3", {});
            file.LogStandardEvent("play_button");
        }
        EXPECT_TRUE(log.lines().empty());
        const std::string text = fixture::ReadFile(path);
        ASSERT_EQ(text.substr(0, c.before.size()), c.before) << "what was there stays";
        // Only what the writer added is read here. A line break put in to close an unfinished line
        // shows up as an empty line, which the loop drops, so all cases expect two.
        std::istringstream after(text.substr(c.before.size()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(after, line);)
            if (!line.empty()) lines.push_back(line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "SessionCount3");
        EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "play_button");
    }
}

TEST(Analytics, AFileThatCannotBeOpenedCostsOneLogLine) {
    fixture::TempDir dir;
    LogCapture log;
    JsonLinesAnalytics file((dir.path() / "missing-folder" / "analytics.jsonl").string());
    file.LogEvent("a", {});
    file.LogStandardEvent("b");
    // One line covers the failed opening and both events, so a game that logs often doesn't flood
    // its log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("events are dropped"));
}

TEST(Analytics, TheEventFileIsRotatedNotGrownForEver) {
    fixture::TempDir dir;
    const std::string path = (dir.path() / "analytics.jsonl").string();
    // An event takes at least 34 bytes here, so the 100 of one launch come to over 3400 and pass
    // the limit within that launch.
    constexpr std::size_t kMax = 2000;
    // Several launches, each adding events: the files never hold much more than twice kMax.
    for (int launch = 0; launch < 5; ++launch) {
        JsonLinesAnalytics file(path, kMax);
        for (int i = 0; i < 100; ++i) {
            // Built piecewise: GCC 12 misreads a chain of + as an overlapping copy.
            std::string name = "ride_";
            name += std::to_string(launch);
            name += '_';
            name += std::to_string(i);
            file.LogEvent(name, {});
        }
    }
    const auto current = std::filesystem::file_size(path);
    // The throwing overload of file_size is used, so the test also fails if no rotation ever
    // happened.
    const auto previous = std::filesystem::file_size(path + ".1");
    EXPECT_LE(current, kMax);
    EXPECT_LE(previous, kMax);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // Both files hold whole lines, and the newest event is the current file's last.
    const auto lines = ReadLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["name"], "ride_4_99");
    EXPECT_FALSE(ReadLines(path + ".1").empty());
}

TEST(Analytics, ARecorderKeepsItsFirstEventsAndCountsTheRest) {
    RecordingAnalytics next;
    RecordingAnalytics capped(&next, 3);
    for (const char* name : {"e0", "e1", "e2", "e3", "e4"})
        capped.LogEvent(name, {});
    capped.LogStandardEvent("s");
    ASSERT_EQ(capped.events().size(), 3u);
    EXPECT_EQ(capped.events()[2].name, "e2");
    // Six events came in, five named and one standard, and three were kept, so 6 - 3 = 3 are
    // counted as dropped.
    EXPECT_EQ(capped.dropped(), 3u);
    EXPECT_EQ(next.events().size(), 6u);  // everything is still passed on
}
