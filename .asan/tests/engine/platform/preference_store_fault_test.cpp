// Writes that fail underneath the store (a full disk, a failing device), injected with a VFS.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/preference_store.h"
#include "tests/engine/platform/faulty_vfs.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;
using fixture::FaultyVfs;
using fixture::TempDir;

// Files moved aside carry ".broken" in their names, so a hit means that the store took its
// database for a damaged one. The tests below expect no hit, since a failing disk says nothing
// about the file's contents.
bool HasBrokenFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken") != std::string::npos) return true;
    return false;
}

// The injected fault is static state of FaultyVfs and outlives a single test. Healing on both
// sides keeps an ASSERT that returns between FailAfter and Heal from passing its fault on to the
// next test.
class PreferenceStoreFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        FaultyVfs::Register();
        FaultyVfs::Heal();
    }
    void TearDown() override { FaultyVfs::Heal(); }

    TempDir dir_;
};

TEST_F(PreferenceStoreFaults, FailedWriteLogsOneLineAndKeepsTheLastStoredValue) {
    {
        PreferenceStore store(dir_.path(), FaultyVfs::kName);
        ASSERT_TRUE(store.SetString("prefsData", "v1"));
        ASSERT_TRUE(store.SetInt("coins", 10));
        const struct {
            int code;
            const char* reason;
        } faults[] = {{SQLITE_IOERR_WRITE, "disk I/O error"}, {SQLITE_FULL, "disk is full"}};
        for (const auto& fault : faults) {
            SCOPED_TRACE(fault.reason);
            LogCapture log;
            // One call covers all four writes below: the fault stays on until Heal, so each of
            // them must fail on its own.
            FaultyVfs::FailAfter(0, fault.code);
            EXPECT_FALSE(store.SetString("prefsData", "v2"));
            EXPECT_FALSE(store.SetInt("coins", 20));
            EXPECT_FALSE(store.DeleteKey("coins"));
            EXPECT_FALSE(store.DeleteAll());
            FaultyVfs::Heal();
            ASSERT_EQ(log.lines().size(), 4u);  // one line per failed write
            EXPECT_NE(log.lines()[0].find("cannot save \"prefsData\""), std::string::npos)
                << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(fault.reason), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[2].find("cannot delete \"coins\""), std::string::npos);
            EXPECT_NE(log.lines()[3].find("cannot delete all keys"), std::string::npos);
            // Reading the values back covers all four failures at once: no "v2" or 20 was stored,
            // and neither delete removed anything.
            EXPECT_EQ(store.GetString("prefsData"), "v1");
            EXPECT_EQ(store.GetInt("coins"), 10);
        }
        // Once the disk works again, so does the store.
        EXPECT_TRUE(store.SetString("prefsData", "v3"));
    }
    // Opened without the faulty VFS and after the first store has closed, so the values come from
    // the file and not from a live connection.
    PreferenceStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetString("prefsData"), "v3");
    EXPECT_EQ(reopened.GetInt("coins"), 10);
}

TEST_F(PreferenceStoreFaults, FailureAtAnyStepOfASaveKeepsTheOldValueWhole) {
    // The two values differ in both letter and length, so a half-applied save cannot compare equal
    // to the old one.
    const std::string before(30000, 'o');
    const std::string after(60000, 'n');
    // How many write-like calls does one save make? Fail each of them in turn.
    int callsPerSave = 0;
    {
        TempDir probe;
        PreferenceStore store(probe.path(), FaultyVfs::kName);
        // This save stays outside the count. It brings the store to the state that each round
        // below starts from, so the counted save does the same work as the one that will fail.
        store.SetString("prefsData", before);
        const int start = FaultyVfs::calls();
        store.SetString("prefsData", after);
        callsPerSave = FaultyVfs::calls() - start;
    }
    // With a count of 0 the loop would not run and the test would pass without checking anything.
    ASSERT_GE(callsPerSave, 2);
    for (int step = 0; step < callsPerSave; ++step) {
        SCOPED_TRACE("failing call " + std::to_string(step));
        // A new folder per step gives each save the same starting file, so the step numbers keep
        // matching the calls counted in the probe.
        TempDir dir;
        {
            PreferenceStore store(dir.path(), FaultyVfs::kName);
            ASSERT_TRUE(store.SetString("prefsData", before));
            LogCapture log;
            // Steps count from 0: with step 2, two calls go through and the third one fails.
            FaultyVfs::FailAfter(step);
            EXPECT_FALSE(store.SetString("prefsData", after));
            // Healed before the block ends, so only the save meets the fault and the close works
            // normally.
            FaultyVfs::Heal();
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(store.GetString("prefsData"), before);
        }
        // The capture inside the block is gone by now, so this one holds only what the reopening
        // logs.
        LogCapture log;
        PreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetString("prefsData"), before);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(HasBrokenFile(dir.path()));
    }
}

TEST_F(PreferenceStoreFaults, FailingDiskAtCloseLosesNothingThatWasStored) {
    {
        PreferenceStore store(dir_.path(), FaultyVfs::kName);
        ASSERT_TRUE(store.SetString("prefsData", std::string(20000, 'k')));
        // The fault is set last and healed only after the block, so the store's destructor runs
        // with it on. The saved value must already be durable without that checkpoint.
        FaultyVfs::FailAfter(0);  // the checkpoint at close fails
    }
    FaultyVfs::Heal();
    LogCapture log;
    PreferenceStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetString("prefsData"), std::string(20000, 'k'));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(HasBrokenFile(dir_.path()));
}

TEST_F(PreferenceStoreFaults, FailingDiskIsNotMistakenForADamagedFile) {
    {
        PreferenceStore store(dir_.path(), FaultyVfs::kName);
        ASSERT_TRUE(store.SetInt("coins", 5));
    }
    {
        // An existing store on a disk that fails writes: readable, writes refused.
        FaultyVfs::FailAfter(0, SQLITE_FULL);
        // The fault is on before the store opens. The one line expected at the end belongs to the
        // refused SetInt, which leaves none for the open itself.
        LogCapture log;
        PreferenceStore store(dir_.path(), FaultyVfs::kName);
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_FALSE(store.SetInt("coins", 6));
        FaultyVfs::Heal();
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        // A new store that cannot be created: memory for this run, the folder left alone.
        TempDir fresh;
        FaultyVfs::FailAfter(0, SQLITE_FULL);
        LogCapture log;
        PreferenceStore store(fresh.path(), FaultyVfs::kName);
        // Healing does not bring the file back: the choice of memory was made at opening, and
        // persistent() still returns false afterwards.
        FaultyVfs::Heal();
        EXPECT_FALSE(store.persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("keeping preferences in memory")) << log.lines()[0];
        EXPECT_FALSE(HasBrokenFile(fresh.path()));
    }
    EXPECT_FALSE(HasBrokenFile(dir_.path()));
    PreferenceStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetInt("coins"), 5);
}

}  // namespace
