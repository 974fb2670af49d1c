/*
 * Checks platform services that are reached through static functions: which addresses get to the
 * URL opener, how a date turns into text and back, and what the reachability mode changes. These
 * settings live outside the tests, so each test puts back what it replaced before it ends;
 * otherwise a later test in the same process would see a fake opener, a fixed clock or a forced
 * network state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device.h"

using namespace engine;

TEST(Application, OnlyWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // Records the address instead of starting a browser. It holds a reference to the local vector,
    // so it has to be removed before the test returns.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    log::SetStderr(false);
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"; rm -rf ~", false},
        {"https://", false},
        {"", false},
    };
    // The scheme matches in either case, while a space, a line break or a scheme with nothing
    // after it is refused.
    for (const auto& c : cases)
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    log::SetStderr(true);
    // Two rows are accepted, so a count of two shows that no refused address reached the opener.
    EXPECT_EQ(opened.size(), 2u);
    Application::SetUrlOpener(nullptr);
}

TEST(DateTime, DefaultTextFormReadsBack) {
    DateTime t = DateTime::FromLocal(2026, 3, 7, 18, 5, 9);
    EXPECT_EQ(t.ToString(), "03/07/2026 18:05:09");
    auto back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
    // US clocks go forward on 8 March 2026, inside this span, and the added day must still count
    // as 24 hours.
    EXPECT_DOUBLE_EQ(t.AddDays(1).HoursSince(t), 24.0);
    // Beyond plain garbage, this covers month 13, a 31st of April, hour 25 and text left over
    // after a valid date.
    for (const char* bad : {"", "garbage", "13/01/2026 00:00:00", "04/31/2026 00:00:00",
                            "01/01/2026 25:00:00", "01/01/2026 00:00:00 extra"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    DateTime::SetNowOverride(t);
    EXPECT_EQ(DateTime::Now(), t);
    DateTime::SetNowOverride(std::nullopt);
    EXPECT_NE(DateTime::Now(), t);
}

TEST(Device, ReachabilityAndMemoryReportAreSettings) {
    ReachabilityMode m;
    ASSERT_TRUE(Device::ParseReachabilityMode("off", m));
    Device::SetReachabilityMode(m);
    EXPECT_EQ(Device::internetReachability(), Reachability::NotReachable);
    Device::SetReachabilityMode(ReachabilityMode::On);
    EXPECT_EQ(Device::internetReachability(), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Device::ParseReachabilityMode("maybe", m));
    Device::SetReachabilityMode(ReachabilityMode::Automatic);
    EXPECT_EQ(Device::memoryReportPath(), "/proc/meminfo");
}
