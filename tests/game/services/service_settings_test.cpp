/*
 * Checks how service settings come out of good, partial and unusable JSON, and what is then
 * derived from them. The file-writing tests put a text into a temporary folder, read it while a
 * log capture is alive, and compare both the fields and the number of log lines, so staying silent
 * is tested as much as complaining. Read falls back on the built-in defaults, whereas ReadOver
 * falls back on the settings passed to it. The last test needs no file: it sets fields directly
 * and follows them into the share link.
 */
#include "game/services/service_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/paths.h"
#include "tests/engine/platform/temp_dir.h"

using namespace game;

namespace {

// Counts lines, not occurrences: each find adds 0 or 1, so a line holding the fragment twice still
// counts once.
std::size_t LinesMentioning(const engine::LogCapture& log, std::string_view fragment) {
    std::size_t n = 0;
    for (const std::string& line : log.lines())
        n += line.find(fragment) != std::string::npos;
    return n;
}

}  // namespace

TEST(ServiceSettings, TheShippedFileReadsCleanlyAndItsAddressesOpen) {
    // The folder has to be set before ShippedPath is asked for below; with the variable unset the
    // current assets folder stays in use.
    if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
        engine::Paths::SetAssetsDir(assets);
    engine::LogCapture log;
    const ServiceSettings s = ServiceSettings::Read(ServiceSettings::ShippedPath());
    // front() is evaluated only when the expectation fails, that is when there is a line to show,
    // so an empty log does no harm.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(s.videos(), ServiceSettings::VideoService::local);
    EXPECT_FALSE(s.isTestID);
    for (const std::string* url : {&s.linkForRateUs, &s.shareLink, &s.privacyLink, &s.aboutusLink})
        EXPECT_TRUE(engine::Application::IsOpenableUrl(*url)) << *url;
    EXPECT_TRUE(engine::Application::IsOpenableUrl(s.ShareAddress())) << s.ShareAddress();
}

TEST(ServiceSettings, AFileThatCannotBeReadGivesTheDefaultsAndOneLogLine) {
    fixture::TempDir dir;
    // Two of the broken texts put a well-formed videoService ahead of the fault, which gives the
    // field comparisons below something to catch if a partial read were kept.
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"videoService\": \"none\", "},
        {"a key of the wrong type", "{\"videoService\": \"none\", \"isTestID\": \"yes\"}"},
        {"not an object", "[1, 2]"},
        {"empty", ""},
    };
    const ServiceSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.path() / "service_settings.json";
        // The cases share one path, so the previous text must go first or "missing" would find a
        // file. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.text) fixture::WriteFile(path, c.text);
        engine::LogCapture log;
        const ServiceSettings s = ServiceSettings::Read(path.string());
        // The two counts work together: one line in total, and that same line names the fallback.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(LinesMentioning(log, "using the defaults"), 1u);
        // Nothing of a refused file is taken, not even the keys before the fault.
        EXPECT_EQ(s.videoService, defaults.videoService);
        EXPECT_EQ(s.isTestID, defaults.isTestID);
        EXPECT_EQ(s.linkForRateUs, defaults.linkForRateUs);
    }
}

// Unlike a malformed file, an unknown video word costs only itself: "cloud" gives the local
// service and one log line, while myPlacementId from the same file is still taken.
TEST(ServiceSettings, KeysPresentReplaceTheDefaultsAndTheVideoWordIsChecked) {
    fixture::TempDir dir;
    const auto path = dir.path() / "s.json";
    struct Case {
        const char* word;
        ServiceSettings::VideoService expected;
        std::size_t logLines;
    } cases[] = {
        {"none", ServiceSettings::VideoService::none, 0},
        {"local", ServiceSettings::VideoService::local, 0},
        {"cloud", ServiceSettings::VideoService::local, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        fixture::WriteFile(path, std::string("{\"videoService\": \"") + c.word +
                                     "\", \"isTestID\": true, \"myPlacementId\": \"P7\"}");
        engine::LogCapture log;
        const ServiceSettings s = ServiceSettings::Read(path.string());
        EXPECT_EQ(log.lines().size(), c.logLines);
        EXPECT_EQ(s.videos(), c.expected);
        EXPECT_EQ(s.myPlacementId, "P7");
        // This key is in none of the texts, so it must keep its default.
        EXPECT_EQ(s._fallback_game_id, ServiceSettings{}._fallback_game_id);
        // The test switch puts the primary SDK's test units in place of the real ones.
        EXPECT_EQ(s.rewardedUnit(), s._test_Rewarded);
        EXPECT_EQ(s.appOpenUnit(), s._test_app_open_ad);
    }
    ServiceSettings live;
    EXPECT_EQ(live.rewardedUnit(), live._primary_Rewarded);
    EXPECT_EQ(live.appOpenUnit(), live._primary_app_open_ad);
}

TEST(ServiceSettings, APlayersCopyReplacesOnlyTheKeysItHolds) {
    fixture::TempDir dir;
    const auto path = dir.path() / "service_settings.json";
    ServiceSettings shipped;
    shipped.videoService = "none";
    shipped.myPlacementId = "Shipped";
    // The fallback here is `shipped`, not the defaults. In the last case "x" is refused and "none"
    // stays, yet "Mine" is taken; in the unreadable case "Mine" is dropped with the rest of the
    // copy. A missing copy is normal and logs nothing, where Read logs a line for a missing file.
    struct Case {
        const char* what;
        const char* text;  // null: no copy
        const char* videoService;
        const char* placement;
        std::size_t logLines;
    } cases[] = {
        {"no copy", nullptr, "none", "Shipped", 0},
        {"one key", "{\"videoService\": \"local\"}", "local", "Shipped", 0},
        {"unreadable", "{\"myPlacementId\": \"Mine\", ", "none", "Shipped", 1},
        {"an unknown word", "{\"videoService\": \"x\", \"myPlacementId\": \"Mine\"}", "none",
         "Mine", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.text) fixture::WriteFile(path, c.text);
        engine::LogCapture log;
        const ServiceSettings s = ServiceSettings::ReadOver(shipped, path.string());
        EXPECT_EQ(log.lines().size(), c.logLines);
        EXPECT_EQ(s.videoService, c.videoService);
        EXPECT_EQ(s.myPlacementId, c.placement);
        EXPECT_EQ(s.linkForRateUs, shipped.linkForRateUs);
    }
}

TEST(ServiceSettings, TheShareTextCannotChangeTheAddressAroundIt) {
    // Letters, digits and - _ . ~ pass through; other bytes become % and two upper-case hex
    // digits. Encoding goes by byte, not by character, so the two-byte UTF-8 letter gives two
    // groups.
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"Ride-on_1.~", "Ride-on_1.~"},
        {"a b&c=d#e?f", "a%20b%26c%3Dd%23e%3Ff"},
        {"\n; rm -rf /", "%0A%3B%20rm%20-rf%20%2F"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;

    ServiceSettings s;
    s.shareLink = "https://share.example/post";
    s.shareText = "Beat my flips & time?";
    s.linkForRateUs = "https://store.example/app?id=1";
    // The text, a space and the store link are encoded as one value. The & in the text turns into
    // %26 and the ? of the store link into %3F, so the address keeps a single query with a single
    // parameter.
    EXPECT_EQ(s.ShareAddress(),
              "https://share.example/post?text=Beat%20my%20flips%20%26%20time%3F%20"
              "https%3A%2F%2Fstore.example%2Fapp%3Fid%3D1");
    EXPECT_TRUE(engine::Application::IsOpenableUrl(s.ShareAddress()));
}
