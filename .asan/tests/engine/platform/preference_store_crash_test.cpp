// A writer process killed at random moments: after every kill the store opens normally and holds
// one whole value that the writer stored, and no write that returned true is lost.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/platform/preference_store.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::PreferenceStore;
using fixture::TempDir;

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// {"seq":N,"pad":"<letters>","sum":"<hash of everything before ,"sum">"}; the length varies
// from a few bytes to 60 KB so that saves grow, shrink and span different pages.
std::string MakeValue(long long seq, std::mt19937& random) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 60000)(random);
    std::string text = "{\"seq\":" + std::to_string(seq) + ",\"pad\":\"" +
                       std::string(length, static_cast<char>('a' + seq % 26)) + "\"";
    char sum[32];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return text + ",\"sum\":\"" + sum + "\"}";
}

// The seq of a whole value, or -1 when the value is torn or not one of ours.
long long CheckedSeq(const std::string& value) {
    const std::size_t at = value.rfind(",\"sum\":\"");
    if (at == std::string::npos || value.size() != at + 8 + 16 + 2) return -1;
    char sum[32];
    std::snprintf(sum, sizeof sum, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(std::string_view(value).substr(0, at))));
    if (value.compare(at + 8, 16, sum) != 0) return -1;
    long long seq = -1;
    if (std::sscanf(value.c_str(), "{\"seq\":%lld,", &seq) != 1) return -1;
    return seq;
}

// The child: stores value after value under one key and reports each seq once its save
// returned true. Never returns.
[[noreturn]] void Writer(const std::filesystem::path& dir, long long firstSeq, int reportFd) {
    engine::log::SetStderr(false);
    std::mt19937 random(static_cast<unsigned>(firstSeq));
    PreferenceStore store(dir);
    for (long long seq = firstSeq; seq < firstSeq + 100000; ++seq) {
        if (!store.SetString("prefsData", MakeValue(seq, random))) _exit(3);
        if (write(reportFd, &seq, sizeof seq) != sizeof seq) _exit(4);
    }
    _exit(0);
}

TEST(PreferenceStoreCrash, KilledWriterAlwaysLeavesAWholeStoredValue) {
    TempDir dir;
    std::mt19937 random(99);
    long long lastSeen = -1;  // the value found after the previous kill
    int rounds = 0;
    int withValue = 0;
    for (; rounds < 200; ++rounds) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const long long firstSeq = (rounds + 1) * 1000000LL;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(dir.path(), firstSeq, fds[1]);
        }
        close(fds[1]);
        // Kill during the open now and then; mostly while it writes.
        bool reported = true;
        if (random() % 4 != 0) {
            pollfd ready{fds[0], POLLIN, 0};
            reported = poll(&ready, 1, 10000) == 1;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(reported) << "the writer saved nothing within 10 s";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        long long acknowledged = -1;
        long long seq;
        while (read(fds[0], &seq, sizeof seq) == sizeof seq)
            acknowledged = seq;
        close(fds[0]);

        LogCapture log;
        PreferenceStore store(dir.path());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        if (!store.HasKey("prefsData")) {
            ASSERT_EQ(lastSeen, -1) << "a stored value vanished";
            ASSERT_EQ(acknowledged, -1) << "a save that returned true was lost";
            continue;
        }
        const long long found = CheckedSeq(store.GetString("prefsData"));
        ASSERT_NE(found, -1) << "torn value after round " << rounds;
        if (acknowledged >= 0) {
            // The last save that returned, or the one after it if it got to disk just before
            // the kill.
            ASSERT_TRUE(found == acknowledged || found == acknowledged + 1)
                << found << " after " << acknowledged;
        } else {
            ASSERT_TRUE(found == lastSeen || found == firstSeq) << found;
        }
        lastSeen = found;
        ++withValue;
    }
    EXPECT_GT(withValue, rounds / 2);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos);
}

}  // namespace
