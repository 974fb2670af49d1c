/*
 * Checks the store's contract through real files: values are written, the store is closed by
 * leaving a block, and a second store on the same folder must read them back. Other tests prepare
 * the file themselves, through the SQLite API or as raw bytes, and then look at what opening makes
 * of it. LogCapture is part of nearly each check on opening: a normal open logs nothing, while a
 * file moved aside or a fallback to memory logs exactly one line. The order matters throughout,
 * since a file may be edited or read as bytes only once the store that wrote it has closed.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;
using fixture::ReadFile;
using fixture::TempDir;
using fixture::WriteFile;

// Files in the folder whose names start with the store's file name followed by ".broken".
std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    // A log file that was moved aside together with its database gets the same prefix, so it is
    // listed here too.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.broken")) {
            found.push_back(entry.path());
        }
    return found;
}

TEST(PreferenceStore, ValuesSurviveReopening) {
    TempDir dir;
    const std::string big(60000, 'j');
    // Joined from pieces because a plain literal would end at the NUL when turned into a string.
    // The result has 3 bytes, and all of them must survive.
    const std::string withNul = std::string("a") + '\0' + "b";
    // Used as key and value at once: it comes back unchanged only if neither is pasted into the
    // SQL text.
    const std::string sqlish = "x'); DROP TABLE prefs; --";
    // Declared outside the block, so it covers the first open, the writes, the close and the
    // reopening together.
    LogCapture log;
    {
        PreferenceStore store(dir.path());
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), dir.path() / "prefs.sqlite");
        EXPECT_TRUE(store.SetInt("coins", 2000));
        // The smallest int, written as a subtraction because 2147483648 does not fit in an int
        // before the minus is applied.
        EXPECT_TRUE(store.SetInt("neg", -2147483647 - 1));
        EXPECT_TRUE(store.SetFloat("_sound", 0.1f));
        EXPECT_TRUE(store.SetFloat("max", FLT_MAX));
        EXPECT_TRUE(store.SetString("prefsData", big));
        EXPECT_TRUE(store.SetString("empty", ""));
        EXPECT_TRUE(store.SetString("nul", withNul));
        EXPECT_TRUE(store.SetString(sqlish, sqlish));
        // The key is valid UTF-8 but the value is not, so strings must be kept as bytes without
        // any conversion or check.
        EXPECT_TRUE(store.SetString("pays \xc3\xa9", "\xff\xfe"));
        EXPECT_TRUE(store.SetInt("gone", 1));
        EXPECT_TRUE(store.DeleteKey("gone"));
        // Deleting a key that does not exist counts as success: the key is absent afterwards,
        // which is what was asked for.
        EXPECT_TRUE(store.DeleteKey("never there"));
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("coins"), 2000);
    EXPECT_EQ(store.GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("_sound"), 0.1f);
    EXPECT_EQ(store.GetFloat("max"), FLT_MAX);
    EXPECT_EQ(store.GetString("prefsData"), big);
    // A default that differs from the stored value shows that an empty string counts as present
    // and is not replaced by the default.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString(sqlish), sqlish);
    EXPECT_EQ(store.GetString("pays \xc3\xa9"), "\xff\xfe");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("gone", 5), 5);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(PreferenceStore, ValuesAreTyped) {
    PreferenceStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    // Reading with another type's getter gives the default.
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    // HasKey looks at the key alone, whatever type is stored under it.
    EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
    // A setter of another type replaces value and type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

// Values edited by hand with the sqlite3 tool arrive as TEXT (or as numbers typed as text):
// each reads as the value it spells, and GetText gives every stored value in text form.
TEST(PreferenceStore, HandEditedValuesReadAsWhatTheySpell) {
    TempDir dir;
    { PreferenceStore store(dir.path()); }
    // The store above was opened and closed just to create the file and its table, so that the
    // insert below has somewhere to go.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // type: 1 int, 2 float, 3 string.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES"
                           " ('text', 3, '{\"cash\":4321}'), ('number as string', 3, 17),"
                           " ('int as text', 1, '42'), ('int as real', 1, 5.0),"
                           " ('float as text', 2, '0.25'), ('float as int', 2, 3),"
                           " ('int, not a number', 1, 'lots'), ('int, fraction', 1, 2.5),"
                           " ('int, too big', 1, 3000000000), ('null string', 3, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The edit must be finished and its connection closed before the store opens the same file.
    sqlite3_close(db);
    LogCapture log;
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetString("text"), "{\"cash\":4321}");
    EXPECT_EQ(store.GetString("number as string"), "17");
    // The row exists, so a NULL reads as an empty string and the default "d" is not used.
    EXPECT_EQ(store.GetString("null string", "d"), "");
    EXPECT_EQ(store.GetInt("int as text"), 42);
    // A real number is accepted as an int when it is whole: 5.0 gives 5, while 2.5 below gives the
    // default instead of being cut to 2.
    EXPECT_EQ(store.GetInt("int as real"), 5);
    EXPECT_EQ(store.GetFloat("float as text"), 0.25f);
    EXPECT_EQ(store.GetFloat("float as int"), 3.0f);
    EXPECT_EQ(store.GetInt("int, not a number", -1), -1);
    EXPECT_EQ(store.GetInt("int, fraction", -1), -1);
    // 3000000000 is above the largest int, 2147483647. It must give the default and not wrap
    // around to a negative number.
    EXPECT_EQ(store.GetInt("int, too big", -1), -1);
    // The optional separates a missing key, which has no text, from a NULL value, whose text is
    // empty.
    const struct {
        const char* key;
        std::optional<std::string> text;
    } texts[] = {
        {"text", "{\"cash\":4321}"},   {"int as text", "42"}, {"float as text", "0.25"},
        {"int, not a number", "lots"}, {"null string", ""},   {"absent", std::nullopt},
    };
    for (const auto& t : texts)
        EXPECT_EQ(store.GetText(t.key), t.text) << t.key;
    store.SetFloat("f", 0.1f);
    store.SetInt("i", -7);
    // Widened to a double, 0.1f is about 0.1000000015, so the text has to be made at float
    // precision to read "0.1".
    EXPECT_EQ(store.GetText("f"), "0.1");
    EXPECT_EQ(store.GetText("i"), "-7");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(PreferenceStore, DeleteAllEmptiesTheFile) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("a", 1);
        store.SetString("b", "2");
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("a"));
        // Written after DeleteAll on the same connection, to show that the store stays usable and
        // that the later value is not swept away with the others.
        store.SetInt("c", 3);
    }
    PreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST(PreferenceStore, MemoryStoreWorksButReachesNoFile) {
    PreferenceStore store;
    EXPECT_FALSE(store.persistent());
    // Save reports whether the values are on disk, so it is false here although the SetInt below
    // succeeds.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
}

// Creates a store with a few keys spread over several pages, and returns its file's bytes.
std::string GoodStoreBytes() {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        // 40 values of 900 bytes make 36000 bytes, well over the 16384 that the damage test
        // requires.
        for (int i = 0; i < 40; ++i)
            store.SetString("key" + std::to_string(i),
                            std::string(900, static_cast<char>('a' + i % 26)));
    }
    // Read only after the store has closed, when SQLite has moved the contents of its log into the
    // main file.
    return ReadFile(dir.path() / "prefs.sqlite");
}

// A database file of some other program.
std::string ForeignDatabaseBytes() {
    TempDir dir;
    const fs::path path = dir.path() / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The table has the same name as the store's own but other columns, so the file is a valid
    // database and its table name alone must not be enough to accept it.
    sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

// Our own store, but written by a newer layout version.
std::string NewerLayoutBytes() {
    TempDir dir;
    { PreferenceStore store(dir.path()); }
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 2;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(dir.path() / "prefs.sqlite");
}

TEST(PreferenceStore, UnreadableFileIsMovedAsideAndANewStoreStarts) {
    const std::string good = GoodStoreBytes();
    // Guards the offsets used below: the damaged range ends at byte 12288 and the short copy at
    // 6000, so both must lie inside the file.
    ASSERT_GT(good.size(), 16384u);
    std::string damagedPage = good;
    // Overwrites the third block of 4096 bytes with a running pattern (0, 7, 14 and so on) and
    // leaves the header intact, so the damage is not visible from the start of the file.
    for (std::size_t i = 4096 * 2; i < 4096 * 3; ++i)
        damagedPage[i] = static_cast<char>(i * 7);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "this is not a database at all, just some words\n"},
        {"random bytes", std::string(5000, '\x9c')},
        {"valid header, cut short", good.substr(0, 6000)},
        {"damaged page", damagedPage},
        {"another program's database", ForeignDatabaseBytes()},
        {"newer layout", NewerLayoutBytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        WriteFile(file, c.bytes);
        LogCapture log;
        {
            PreferenceStore store(dir.path());
            EXPECT_TRUE(store.persistent());
            // The "cut short" and "damaged page" files were made from a store that held key1. Its
            // absence shows that the new store starts empty and does not salvage parts of the old
            // file.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(store.SetInt("fresh", 1));
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("moved it to")) << log.lines()[0];
        const auto broken = BrokenFiles(dir.path());
        ASSERT_EQ(broken.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary contents.
        EXPECT_TRUE(ReadFile(broken[0]) == c.bytes);  // kept byte for byte
        EXPECT_TRUE(log.Contains(broken[0].string())) << log.lines()[0];
        // The new store is a normal one: it opens again silently with its value.
        log.Clear();
        PreferenceStore again(dir.path());
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(log.lines().empty());
        // Still one: the second open found a good file and moved nothing.
        EXPECT_EQ(BrokenFiles(dir.path()).size(), 1u);
    }
}

TEST(PreferenceStore, EmptyFileIsANewStoreNotABrokenOne) {
    TempDir dir;
    // A file of zero bytes holds nothing to preserve, and SQLite itself treats it as a new
    // database.
    WriteFile(dir.path() / "prefs.sqlite", "");
    LogCapture log;
    PreferenceStore store(dir.path());
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
}

TEST(PreferenceStore, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    // Larger than a page, or SQLite takes the file for an empty database and drops the log.
    const std::string first = "first garbage" + std::string(5000, '1');
    const std::string second = "second garbage" + std::string(5000, '2');
    const std::string wal = "old log that must not be replayed into the new store";
    WriteFile(file, first);
    // SQLite looks for its log under the database's name plus "-wal", so a log left behind would
    // be picked up by the new database created under that name.
    WriteFile(dir.path() / "prefs.sqlite-wal", wal);
    { PreferenceStore store(dir.path()); }
    WriteFile(file, second);  // most likely within the same second
    { PreferenceStore store(dir.path()); }
    std::vector<std::string> contents;
    for (const auto& path : BrokenFiles(dir.path()))
        contents.push_back(ReadFile(path));
    // A directory is listed in no fixed order, so the contents are sorted to match the
    // alphabetical list below: "first", "old", "second".
    std::sort(contents.begin(), contents.end());
    // Three entries mean that the first file, its log and the second file each kept a name of
    // their own.
    EXPECT_TRUE(contents == (std::vector<std::string>{first, wal, second}));
    PreferenceStore store(dir.path());
    EXPECT_TRUE(store.SetInt("ok", 1));
}

TEST(PreferenceStore, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    WriteFile(dir.path() / "file", "x");
    LogCapture log;
    PreferenceStore store(dir.path() / "file" / "sub");  // a folder cannot be made under a file
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("keeping preferences in memory")) << log.lines()[0];
    EXPECT_FALSE(store.persistent());
    // The run goes on with the values, but no write claims to be on disk.
    EXPECT_FALSE(store.SetInt("a", 4));
    EXPECT_EQ(store.GetInt("a"), 4);
    // The refused write added no line: the fallback is reported once, at opening, and not again
    // for each write.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
