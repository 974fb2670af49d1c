/*
 * Checks the static Prefs calls, which all work on one store shared by the whole process. Open
 * replaces that store, Close lets go of it, and a call made with none open falls back to memory.
 * Because the store outlives a test, each test ends with Close.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::Prefs;

TEST(Prefs, StaticCallsReachTheOpenedStoreAndSurviveReopening) {
    fixture::TempDir dir;
    Prefs::Open(dir.path());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::SetString("prefsData", "{\"cash\":1000}"));
    EXPECT_TRUE(Prefs::SetInt("prefsDatacity", 1));
    EXPECT_TRUE(Prefs::SetFloat("_sound", 0.5f));
    Prefs::Open(dir.path());  // reopening lets go of the first connection
    EXPECT_EQ(Prefs::GetString("prefsData"), "{\"cash\":1000}");
    EXPECT_EQ(Prefs::GetInt("prefsDatacity"), 1);
    EXPECT_EQ(Prefs::GetFloat("_sound"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
    EXPECT_TRUE(Prefs::DeleteKey("prefsDatacity"));
    EXPECT_FALSE(Prefs::HasKey("prefsDatacity"));
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("prefsData"));
    Prefs::Close();
}

TEST(Prefs, UseBeforeOpenKeepsValuesInMemoryAndSaysSo) {
    // Starts from a state with no store, whatever ran before in this process.
    Prefs::Close();
    LogCapture log;
    EXPECT_TRUE(Prefs::SetInt("Pressed", 1));
    EXPECT_EQ(Prefs::GetInt("Pressed"), 1);
    EXPECT_FALSE(Prefs::Save());
    // One line for three calls: the notice is not repeated.
    EXPECT_EQ(log.lines().size(), 1u);
    Prefs::OpenInMemory();
    // OpenInMemory starts an empty store, so the value kept before it is gone.
    EXPECT_FALSE(Prefs::HasKey("Pressed"));
    Prefs::Close();
}

}  // namespace
