#pragma once
// A key-value store of ints, floats and strings kept in one SQLite file ("prefs.sqlite" in the
// data folder). Every write is its own transaction and is on disk when it returns true, so a
// killed process or a power cut keeps every write that returned true and never half of one.
//
// Values are typed: reading a key with the getter of another type returns the default, and a
// setter of another type replaces the key's value and type. A value edited by hand (stored as
// SQLite TEXT, or a number typed as text) reads as the value it spells.
//
// Failures never throw and never crash:
//   - a store file that cannot be read (not a database, damaged: the whole file is checked when
//     it is opened, indexes included) is set aside as "prefs.sqlite.broken-<date>-<time>" with
//     its log files, by links first and removals after, so that a kill at any moment leaves the
//     whole file under one of the two names. A damaged file of ours then gives every value that
//     can still be read to the new store; the log line names the copy and says how many;
//   - a write that fails (disk full, I/O error) returns false and leaves the value that was
//     stored last (should the device fail only the final sync, after it took the whole new
//     value, that value may still be found after a crash: whole, never torn). The first failure
//     of a run of them logs one line; so does the first write that works again;
//   - a file that turns out damaged while in use makes the failing calls log a line each and
//     return the default or false; the next start moves it aside;
//   - when the file cannot be written at all (a read-only folder or disk, a folder that cannot
//     be created, a full disk when the file is new) the store reads what the file holds, if it
//     can, keeps the values in memory for this run and says so in one line; every write then
//     returns false (nothing reached the disk) but is kept, and tries the file again, so
//     everything written reaches it as soon as it can be written.
// Only the main thread uses it.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
  public:
    // The store's file name in the data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens (creating when needed) the store in dataDir, which is created too. `vfs` names an
    // SQLite VFS to use instead of the default one (tests use it to inject I/O faults).
    explicit PreferenceStore(const std::filesystem::path& dataDir, const char* vfs = nullptr);
    // A store that lives in memory only (tests, tools). Its writes succeed.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // The value of key in text form whatever its type (ints in decimal, floats as the shortest
    // text that reads back the same, strings as their bytes); nothing when the key is absent or
    // cannot be read.
    std::optional<std::string> GetText(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Both return true when the key (or every key) is gone.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is durable when it returns; Save writes nothing and only reports whether the
    // store reaches a file.
    bool Save() const { return persistent(); }

    // The store file; empty for a memory store.
    const std::filesystem::path& path() const { return path_; }
    // True when values reach a file (false for a memory store and while the file cannot be
    // written).
    bool persistent() const { return !memoryOnly_; }
    // What stopped the last write from reaching the file, in a player's words first ("the
    // folder ... is read-only (...)"); empty when the last write reached it.
    const std::string& writeProblem() const { return writeProblem_; }

    // Tests: called after each step of setting a damaged file aside (0, 1, ...), so a test can
    // kill the process between any two of them.
    static void SetMoveAsideStepHook(void (*hook)(int step));

  private:
    // The type column of the file (kAny only selects, it is never stored).
    enum class Type { kAny = 0, kInt = 1, kFloat = 2, kString = 3 };
    enum class OpenResult { kOk, kBroken, kUnusable };

    OpenResult OpenFile(const char* vfs, std::string& problem);
    bool Prepare(std::string& problem);
    void OpenMemory();
    void Close();
    bool MoveAside(std::string& destination, std::string& problem);
    // A kill while a damaged store was set aside may leave it under both names: the old ones
    // go. Returns the set-aside copy's name when that happened.
    std::string FinishInterruptedMove();
    // After a write's statement ran: true when it reached the file.
    bool Written(const std::string_view* key);
    const char* vfs() const { return vfs_.empty() ? nullptr : vfs_.c_str(); }
    // Memory from now on, with what the file at path_ still gives; writes try the file again.
    void Fallback(const std::string& why);
    // Copies every row that can be read from the store file at `file` into the open store;
    // returns how many.
    int CopyRowsFrom(const std::filesystem::path& file);
    // After a write while the file could not be used: opens it and hands it the keys written
    // since. True when they reached it (the store then works on the file again).
    bool TryFile();
    void NoteWriteFailure(const std::string& detail, int code);
    void NoteWriteSuccess();
    // Runs a bound write statement; on failure logs "cannot <action> [\"<key>\"]: <reason>".
    bool Run(sqlite3_stmt* statement, std::string_view action, const std::string_view* key);
    template <class Bind>
    bool Write(std::string_view key, Type type, Bind bindValue);
    // Calls use(statement) on the key's row when it holds a value of that type (any type for
    // kAny) and returns what use returns; false when there is no such row.
    template <class Use>
    bool Read(std::string_view key, Type type, Use use) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string vfs_;          // the VFS asked for, empty for the default
    bool memoryOnly_ = false;  // values do not reach a file
    bool fallback_ = false;    // memory only because no file could be used: writes report false
    // Keys written in memory while in fallback, for the file when it can be written again;
    // `dirtyAll_` after DeleteAll.
    std::set<std::string, std::less<>> dirty_;
    bool dirtyAll_ = false;
    std::string writeProblem_;
};

}  // namespace engine
