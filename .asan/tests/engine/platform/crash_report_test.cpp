// A crash leaves a report with the version and a stack trace, and the process still dies.
#include "engine/platform/crash_report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/engine/platform/temp_dir.h"

namespace {

// Returns the text of the file in dir whose name begins with "crash-", or an empty string if there
// is none. The rfind at position 0 matches only at the start of the name, and a second match fails
// the test without stopping it.
std::string OnlyCrashFile(const std::filesystem::path& dir) {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("crash-", 0) == 0) {
            EXPECT_TRUE(found.empty()) << "more than one crash file";
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            found = text.str();
        }
    return found;
}

// What the runtime does with an exception nobody catches: terminate while it is in flight.
[[noreturn]] void TerminateWithException() {
    try {
        throw std::runtime_error("the wheel came off");
    } catch (...) {
        // Called inside the handler because the exception is still current here, so a terminate
        // handler can fetch it with std::current_exception and read its message.
        std::terminate();
    }
}

TEST(CrashReportDeathTest, AnUncaughtExceptionIsReportedAndAborts) {
    fixture::TempDir dir;
    // The statement runs in a child process, so the installed handler and the abort do not touch
    // the test process. The pattern is matched against the child's stderr.
    EXPECT_EXIT(
        {
            engine::CrashReport::Install(dir.path().string(), "9.8.7");
            TerminateWithException();
        },
        testing::KilledBySignal(SIGABRT), "crashed: uncaught exception: the wheel came off");
    // The report was written by the dead child; it outlives it because the directory belongs to
    // the parent.
    const std::string report = OnlyCrashFile(dir.path());
    EXPECT_NE(report.find("stuntbike 9.8.7 crashed: uncaught exception: the wheel came off"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Stack trace"), std::string::npos) << report;
}

TEST(CrashReport, FileNamesSortByTime) {
    const std::string a = engine::CrashReport::FileNameFor("/d", 1'000'000'000);
    // This time is 86,400 greater than the first, so its name must compare greater as a plain
    // string.
    const std::string b = engine::CrashReport::FileNameFor("/d", 1'000'086'400);
    EXPECT_EQ(a.rfind("/d/crash-", 0), 0u) << a;
    EXPECT_LT(a, b);
}

}  // namespace
