/*
 * Checks how the player's progress is loaded, converted, saved and reset, mostly against an
 * in-memory preference store. A test usually prepares stored values, calls Launch to run a
 * ProgressStoreManager for one frame, and then compares two views: rec, the shared record in
 * memory, and Stored(), a separate record parsed from the saved "prefsData" text. A later launch
 * is imitated by ResetShared and a new World over the same preferences. The "prefsDatacity" value
 * decides whether a launch loads the text or sets the defaults. Scope ends matter, because
 * destroying the World makes the store save.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/json_record.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/i_keep_on_load.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/progress/progress_store_manager.h"
#include "tests/engine/platform/temp_dir.h"

using namespace engine;
using namespace game;

namespace {

// Each test starts like a new process: an empty store and the initial content in memory.
class ProgressStore : public ::testing::Test {
  protected:
    // Some tests also call this by hand inside a loop, so it has to give a full fresh start each
    // time and not rely on a new fixture object.
    void SetUp() override {
        if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS")) Paths::SetAssetsDir(assets);
        Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        HoldSaves(false);
    }
    // Parses into a separate record, so reading what was saved never disturbs rec. A key missing
    // from the text leaves the value of a default-constructed record here, not the one in rec.
    static PrefrencesManager Stored() {
        PrefrencesManager r;
        FromJsonOverwrite(Prefs::GetString("prefsData"), r);
        return r;
    }
    // One launch of the game: the store's object is created, woken and started.
    static void Launch(World& world) {
        // Adding the component is not a whole launch: the frame after it runs the start. Code that
        // needs the state in between creates the store itself.
        GameObject::Create("store")->AddComponent<ProgressStoreManager>();
        world.Frame(0.02f);
    }
    // Bound once, when the fixture is constructed. Tests go on reading it after ResetShared, so
    // that call must refill the same object and not replace it.
    PrefrencesManager& rec = PrefrencesManager::Shared();
};

}  // namespace

TEST_F(ProgressStore, InitialContentHasTheShapeTheGameAssumes) {
    ASSERT_EQ(rec.mode.size(), 3u);
    // Levels per environment, the same in each mode: 20 + 10 + 10 + 2 = 42, so 126 over the three
    // modes. Size checks are ASSERTs because the loops below index by these numbers.
    const std::size_t levels[] = {20, 10, 10, 2};
    for (const Mode& m : rec.mode) {
        ASSERT_EQ(m.enviroment.size(), 4u);
        for (std::size_t e = 0; e < 4; ++e) {
            ASSERT_EQ(m.enviroment[e].levels.size(), levels[e]);
            for (const Level& l : m.enviroment[e].levels) {
                EXPECT_EQ(l.totalStar.contractText.size(), 3u);
                EXPECT_EQ(l.totalStar.levelsObjective.size(), 3u);
                EXPECT_EQ(l.totalStar.star, (std::vector<int>{0, 0, 0}));
            }
        }
    }
    // Other tests index bikes 2 and 3 directly and rely on this length.
    ASSERT_EQ(rec.bikeSelection.size(), 4u);
    for (const auto& b : rec.bikeSelection)
        EXPECT_EQ(b.bodyColors.size(), 4u);
    EXPECT_EQ(rec.riderCustoms.totalPresetsValue.size(), 5u);
    EXPECT_EQ(rec.riderCustoms.ValueOfCurrentCharacter.size(), 3u);
}

TEST_F(ProgressStore, FreshInstallWritesDefaultsAndCountsTheFirstLaunch) {
    World world;
    Launch(world);
    EXPECT_EQ(rec.session_Count, 1);
    EXPECT_EQ(Prefs::GetInt("prefsDatacity"), 1);
    PrefrencesManager stored = Stored();
    EXPECT_EQ(stored.currentCash.cash, 1000);
    EXPECT_EQ(stored.bikeSelection.at(0).bikeNumber, 1);
    EXPECT_EQ(stored.bikeSelection.at(3).bikeNumber, 0);
    EXPECT_EQ(stored.session_Count, 0);  // counted in memory only, saved on the next save
    EXPECT_EQ(stored.useThisForCheckingFirstTimeInstall, 1);
    EXPECT_FLOAT_EQ(stored.volumeSettings.musicVolume, 50.0f);
    // Environment and level locks are separate flags: the last environment is closed in every mode
    // although its first level is already open.
    for (const Mode& m : stored.mode) {
        EXPECT_EQ(m.modeUnlocked, 1);
        EXPECT_EQ(m.enviroment[0].environmentUnlocked, 1);
        EXPECT_EQ(m.enviroment[3].environmentUnlocked, 0);
        EXPECT_EQ(m.enviroment[3].levels[0].levelUnlocked, 1);
        EXPECT_EQ(m.enviroment[0].levels[1].levelUnlocked, 0);
    }
}

TEST_F(ProgressStore, PauseRightAfterInstallSavesTheWholeDefaults) {
    World world;
    Launch(world);
    world.SetApplicationPaused(true);
    PrefrencesManager stored = Stored();
    // Comparing the serialised texts covers every field that is written, with no field list to
    // maintain here. The count of 1 below shows that the pause really saved, as the text written
    // at install still holds 0.
    EXPECT_EQ(ToJson(stored), ToJson(rec));
    EXPECT_EQ(stored.session_Count, 1);
}

TEST_F(ProgressStore, LaterLaunchLoadsTheStoredProgress) {
    {
        World world;
        Launch(world);
        rec.currentCash.cash = 4321;
        rec.mode[0].enviroment[0].levels[5].levelUnlocked = 1;
    }  // the store saves when its object is destroyed
    // Clears the memory only after the first World has saved and gone, so the values checked below
    // can only come from the stored text.
    PrefrencesManager::ResetShared();
    World world;
    Launch(world);
    EXPECT_EQ(rec.currentCash.cash, 4321);
    EXPECT_EQ(rec.mode[0].enviroment[0].levels[5].levelUnlocked, 1);
    // The first launch counted 1 and saved it on destruction; the second loads that 1 and adds its
    // own.
    EXPECT_EQ(rec.session_Count, 2);
}

TEST_F(ProgressStore, UpgradeFromAnOlderStoreConvertsOnce) {
    PrefrencesManager old = PrefrencesManager::InitialContent();
    old.currentCash.cash = 99999;
    old.bikeSelection[2].bikeNumber = 1;
    // Text without a "prefsDatacity" value is what an older store looks like. Setting the value
    // here would make the launch load the record instead of converting it.
    Prefs::SetString("prefsData", ToJson(old));
    {
        World world;
        Launch(world);
        EXPECT_EQ(Prefs::GetInt("prefsDatacity", 0), 1);
        // The old text is kept before the conversion replaces it.
        EXPECT_EQ(Prefs::GetString("prefsData_beforeConversion"), ToJson(old));
        // The old progress is replaced by the initial content with the standard unlocks.
        EXPECT_EQ(rec.currentCash.cash, PrefrencesManager::InitialContent().currentCash.cash);
        // The old record had this bike set to 1, so 0 shows that nothing was merged from it.
        EXPECT_EQ(rec.bikeSelection[2].bikeNumber, 0);
        EXPECT_EQ(rec.mode[1].enviroment[2].levels[0].levelUnlocked, 1);
        rec.currentCash.cash = 1234;
    }
    // The reset touches only the record in memory. "prefsDatacity" stays at 1 in the preferences,
    // so the second launch takes the loading path and finds 1234.
    PrefrencesManager::ResetShared();
    World world;
    Launch(world);
    EXPECT_EQ(rec.currentCash.cash, 1234);  // not converted again
}

// A stored record with progress a first-run record does not have.
static void StoreProgress(int cash) {
    PrefrencesManager stored = PrefrencesManager::InitialContent();
    stored.currentCash.cash = cash;
    stored.mode[0].enviroment[0].levels[5].levelUnlocked = 1;
    // Marks the import of the old "coins" value as done, so a cash display leaves the stored
    // amount alone.
    stored.setValueForOnce = 1;
    Prefs::SetString("prefsData", ToJson(stored));
    // Makes a launch load this record; without it the launch would convert it and the cash would
    // fall back to the initial amount.
    Prefs::SetInt("prefsDatacity", 1);
}

// Memory holds the initial content until the stored text is loaded, so a save in that gap would
// wipe the player's progress. Each case reaches the gap by a different order of creation, and the
// stored 4321 must survive.
TEST_F(ProgressStore, NothingIsSavedBeforeTheStoredProgressIsLoaded) {
    const struct {
        const char* name;
        std::function<void(World&)> run;
    } cases[] = {
        {"the store's scene ends before its first frame",
         [](World&) { GameObject::Create("store")->AddComponent<ProgressStoreManager>(); }},
        {"the cash display is created before the store",
         [](World& world) {
             // The display wakes while no store exists; a save at that moment would write the
             // initial record.
             GameObject::Create("cash")->AddComponent<CashManagerScript>();
             Launch(world);
         }},
        {"the cash display is created right after the store",
         [](World& world) {
             // Both objects exist before any frame runs, unlike with Launch, which completes the
             // store's start first.
             GameObject::Create("store")->AddComponent<ProgressStoreManager>();
             GameObject::Create("cash")->AddComponent<CashManagerScript>();
             world.Frame(0.02f);
         }},
        {"a save with no store at all", [](World&) { EXPECT_FALSE(SaveProgress()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls this once per test, not per case, so the preferences and the record
        // are renewed by hand.
        SetUp();
        StoreProgress(4321);
        log::SetStderr(false);
        {
            // The inner block destroys the World before the checks, so a save made on destruction
            // is covered too.
            World world;
            c.run(world);
            // Only the cases that created a display get here; it must already work with the loaded
            // amount.
            if (CashManagerScript::instance) {
                EXPECT_EQ(rec.currentCash.cash, 4321);
            }
        }
        log::SetStderr(true);
        const PrefrencesManager stored = Stored();
        EXPECT_EQ(stored.currentCash.cash, 4321);
        EXPECT_EQ(stored.mode[0].enviroment[0].levels[5].levelUnlocked, 1);
    }
}

TEST_F(ProgressStore, HandEditedTextLoadsAndIsNotReplaced) {
    fixture::TempDir dir;
    Prefs::Open(dir.path());
    StoreProgress(4321);
    // The database is closed before a second connection edits the file, and opened again only
    // after that connection is closed.
    Prefs::Close();
    // What a hand edit with the sqlite3 tool stores: the same text as SQLite TEXT.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // The cast changes the storage type of the value, not its characters. SQLite keeps a type per
    // value, so a reader that accepted only blobs would miss this text.
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE prefs SET value = CAST(value AS TEXT) WHERE key = 'prefsData'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    Prefs::Open(dir.path());
    {
        LogCapture log;
        World world;
        Launch(world);
        EXPECT_EQ(rec.currentCash.cash, 4321);
        EXPECT_FALSE(Prefs::HasKey("prefsData_unreadable"));
        EXPECT_FALSE(log.Contains("could not be read"));
    }
    EXPECT_EQ(Stored().currentCash.cash, 4321);
    // Lets go of the file before dir is destroyed at the end of the test.
    Prefs::OpenInMemory();
}

TEST_F(ProgressStore, LaunchCounterStopsAtItsLimit) {
    PrefrencesManager stored = PrefrencesManager::InitialContent();
    // One more than this does not fit in an int, and signed overflow is undefined in C++, so the
    // launch must leave the count as it is.
    stored.session_Count = std::numeric_limits<int>::max();
    Prefs::SetString("prefsData", ToJson(stored));
    Prefs::SetInt("prefsDatacity", 1);
    World world;
    Launch(world);
    EXPECT_EQ(rec.session_Count, std::numeric_limits<int>::max());
}

TEST_F(ProgressStore, CoinsFromAnOlderVersionAreImportedOnce) {
    // The imported amount replaces the default and is not added to it: 777, not 1777. It is
    // imported and saved as soon as the display is added, with no frame in between, and
    // setValueForOnce then makes the later 5 go unused.
    Prefs::SetInt("coins", 777);
    World world;
    Launch(world);
    auto* cash = GameObject::Create("topbar")->AddComponent<CashManagerScript>();
    EXPECT_EQ(CashManagerScript::instance.get(), cash);
    EXPECT_EQ(rec.currentCash.cash, 777);
    EXPECT_EQ(Stored().currentCash.cash, 777);
    EXPECT_EQ(rec.setValueForOnce, 1);
    Prefs::SetInt("coins", 5);
    GameObject::Create("topbar2")->AddComponent<CashManagerScript>();
    EXPECT_EQ(rec.currentCash.cash, 777);
}

TEST_F(ProgressStore, CashDisplayShowsAndSaves) {
    World world;
    Launch(world);
    GameObject* bar = GameObject::Create("bar");
    auto* text = bar->AddComponent<Text>();
    auto* cash = GameObject::Create("cash")->AddComponent<CashManagerScript>();
    cash->topbarCashText = text;
    rec.currentCash.cash = 2500;
    // One call does both jobs: it refreshes the label and saves. The assignment above alone
    // changes only memory.
    cash->SetTotalCurrencyFunction();
    EXPECT_EQ(text->text(), "2500");
    EXPECT_EQ(Stored().currentCash.cash, 2500);
}

TEST_F(ProgressStore, ResetLeavesTheStoredTextUntilTheNextSave) {
    World world;
    Launch(world);
    rec.currentCash.cash = 9000;
    rec.bikeSelection[1].bikeNumber = 1;
    // Puts 9000 into the stored text first, so that it differs from the reset record and the
    // comparison below can tell the two apart.
    SaveProgress();
    const std::string before = Prefs::GetString("prefsData");
    GameObject::Create("reset")->AddComponent<NewRemoveAllPreffs>();
    world.Frame(0.02f);
    EXPECT_EQ(rec.currentCash.cash, 1000);
    EXPECT_EQ(rec.bikeSelection[1].bikeNumber, 0);
    // A reset is not the same as a fresh install, where the modes and the first city level are set
    // to 1.
    EXPECT_EQ(rec.mode[0].modeUnlocked, 0);
    EXPECT_EQ(rec.mode[0].enviroment[3].levels[0].levelUnlocked, 0);  // city stays closed
    EXPECT_EQ(rec.mode[0].enviroment[2].levels[0].levelUnlocked, 1);
    EXPECT_EQ(Prefs::GetString("prefsData"), before);
    EXPECT_EQ(Prefs::GetString("PrefrenceAPI"), ToJson(rec));
    SaveProgress();
    EXPECT_EQ(Stored().currentCash.cash, 1000);
}

// Returning from a pause reads the stored text over the live record. A key absent from the text
// keeps its value in memory, while a list takes the length of the text, so three modes become one.
TEST_F(ProgressStore, OldTextsAndShortListsReadOverTheRecord) {
    World world;
    Launch(world);
    rec.uniqueLevels = 7;
    // A text from before "uniqueLevels" existed, with a shorter mode list.
    Prefs::SetString(
        "prefsData",
        R"({"mode":[{"ModeName":"Easy","modeUnlocked":1,"enviroment":[]}],"currentCash":{"cash":50}})");
    world.SetApplicationPaused(false);
    EXPECT_EQ(rec.uniqueLevels, 7);
    EXPECT_EQ(rec.currentCash.cash, 50);
    ASSERT_EQ(rec.mode.size(), 1u);
    EXPECT_TRUE(rec.mode[0].enviroment.empty());
}

TEST_F(ProgressStore, DefaultsThatFailPartWayKeepTheStepsDone) {
    rec.bikeSelection.resize(2);  // shorter than the defaults expect
    rec.currentCash.cash = 3;
    ProgressStoreManager store;  // not attached: only its algorithms are used here
    // The failure must stay inside this call, since nothing here catches it. The first bike is
    // already written when the step breaks off, and the default cash of 1000 is never reached.
    store.DataToSet();
    EXPECT_EQ(Prefs::GetInt("prefsDatacity"), 1);
    EXPECT_EQ(rec.mode[0].enviroment[0].levels[0].levelUnlocked, 1);  // step 4 done
    EXPECT_EQ(rec.bikeSelection[0].bikeNumber, 1);
    EXPECT_EQ(rec.currentCash.cash, 3);  // steps after the bikes skipped
}

TEST_F(ProgressStore, UnreadableStoredProgressIsKeptAsideNotOverwritten) {
    // Three kinds of damage: valid JSON with a wrong type, JSON cut short, and text that is not
    // JSON at all.
    const char* damaged[] = {R"({"currentCash":{"cash":"lots"}})", "{\"mode\":[",
                             "\x01\x02garbage"};
    for (const char* text : damaged) {
        SetUp();
        Prefs::SetString("prefsData", text);
        Prefs::SetInt("prefsDatacity", 1);
        LogCapture capture;
        log::SetStderr(false);
        {
            World world;
            Launch(world);
            EXPECT_TRUE(capture.Contains("kept it under prefsData_unreadable")) << text;
        }  // the store saves over "prefsData" as it goes
        log::SetStderr(true);
        EXPECT_EQ(Prefs::GetString("prefsData_unreadable"), text);
        // The save on destruction has put a readable record back under "prefsData", while the
        // damaged text stays unchanged under its own key.
        EXPECT_NO_THROW(Stored());
    }
}

TEST_F(ProgressStore, KeepOnLoadSurvivesScenesAndRefusesASecondCopy) {
    World world;
    world.scenes().Register(0, "first",
                            [] { GameObject::Create("keeper")->AddComponent<I_KeepOnLoad>(); });
    world.scenes().Register(1, "second", [] {});
    world.scenes().LoadSceneNow(0);
    Ref<GameObject> first(GameObject::Find("keeper"));
    // This load is carried out by the next frame, unlike LoadSceneNow above. The Ref turns false
    // if its object is destroyed, which is how survival is seen.
    world.scenes().LoadScene(1);
    world.Frame(0.02f);
    EXPECT_TRUE(first);
    // Runs the first scene's builder again, which creates a second keeper. A count of one, with
    // the first Ref still valid, shows that the newcomer was the one removed.
    world.scenes().LoadScene(0);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_TRUE(first);
    int keepers = 0;
    for (const auto& o : world.objects())
        keepers += o->name() == "keeper";
    EXPECT_EQ(keepers, 1);
}
