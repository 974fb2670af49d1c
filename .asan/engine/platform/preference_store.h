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
//   - a store file that cannot be read (not a database, damaged, another schema) is renamed to
//     "prefs.sqlite.broken-<date>-<time>" with one log line and a new store is started;
//   - a write that fails (disk full, I/O error) logs one line, returns false and leaves the
//     value that was stored last (should the device fail only the final sync, after it took the
//     whole new value, that value may still be found after a crash: whole, never torn);
//   - a file that turns out damaged while in use makes the failing calls log a line each and
//     return the default or false; the next start moves it aside;
//   - when no store file can be used at all (the folder cannot be created, the file cannot be
//     opened, or a damaged one cannot be moved aside) the store keeps its values in memory for
//     this run, says so in one log line, and every write returns false because nothing reaches
//     the disk.
// Only the main thread uses it.
#include <filesystem>
#include <optional>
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
    // True when values reach a file (false for a memory store and for the fallback).
    bool persistent() const { return !memoryOnly_; }

  private:
    // The type column of the file (kAny only selects, it is never stored).
    enum class Type { kAny = 0, kInt = 1, kFloat = 2, kString = 3 };
    enum class OpenResult { kOk, kBroken, kUnusable };

    OpenResult OpenFile(const char* vfs, std::string& problem);
    bool Prepare(std::string& problem);
    void OpenMemory();
    void Close();
    bool MoveAside(std::string& destination, std::string& problem);
    void Fallback(std::string_view why);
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
    bool memoryOnly_ = false;  // values do not reach a file
    bool fallback_ = false;    // memory only because no file could be used: writes report false
};

}  // namespace engine
