#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

// Marks a database as ours ("SBKP") so that another program's file is never taken for a store.
constexpr int kApplicationId = 0x53424B50;
constexpr int kSchemaVersion = 1;

// A value column without a declared type keeps each value's own storage class: INTEGER for
// ints, REAL for floats, BLOB for strings (byte-exact, whatever the bytes are).
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "PRAGMA application_id = 1396853584;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1396853584 && kSchemaVersion == 1, "keep kCreateSchema in step");

// Errors that mean the file's content is not a usable store, as opposed to the file being
// out of reach (permissions, locks, a full disk), which must never cost the file.
bool IsContentError(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// Resets a statement and its bindings when a call is done with it, whatever the outcome.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement that returns one row and one column, giving the column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            out.assign(text ? reinterpret_cast<const char*>(text) : "");
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Makes the folder's entries (a new file, a rename) survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Column readers that take a value in whatever storage class it arrived: the store writes
// INTEGER, REAL and BLOB, but a value edited by hand with the sqlite3 tool arrives as TEXT (or
// as a number typed as text). Each returns false when the content is not of that kind.
bool ColumnBytes(sqlite3_stmt* s, int column, std::string& out) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) {
        out.clear();
        return true;
    }
    // Blob access reads TEXT byte for byte too (and numbers as their text).
    const void* data = sqlite3_column_blob(s, column);
    const int size = sqlite3_column_bytes(s, column);
    out.assign(data ? static_cast<const char*>(data) : "",
               data ? static_cast<std::size_t>(size) : 0);
    return true;
}

bool ColumnInt(sqlite3_stmt* s, int column, int& out) {
    sqlite3_int64 value = 0;
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            value = sqlite3_column_int64(s, column);
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(s, column);
            if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
                d != std::floor(d))
                return false;
            value = static_cast<sqlite3_int64>(d);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            std::string text;
            ColumnBytes(s, column, text);
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || ptr != end) return false;
            break;
        }
        default:
            return false;
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ColumnFloat(sqlite3_stmt* s, int column, float& out) {
    double value = 0;
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            value = sqlite3_column_double(s, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            std::string text;
            ColumnBytes(s, column, text);
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || ptr != end) return false;
            break;
        }
        default:
            return false;
    }
    // Anything a float cannot hold is damage and must not become UB in the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore() {
    OpenMemory();
}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir, const char* vfs)
    : path_(dataDir / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Fallback("cannot create the folder " + dataDir.string() + " (" + ec.message() + ")");
        return;
    }
    std::string problem;
    const OpenResult result = OpenFile(vfs, problem);
    if (result == OpenResult::kOk) return;
    Close();
    if (result == OpenResult::kUnusable) {
        Fallback("cannot open " + path_.string() + " (" + problem + ")");
        return;
    }
    std::string destination;
    std::string moveProblem;
    if (!MoveAside(destination, moveProblem)) {
        Fallback("cannot read " + path_.string() + " (" + problem + ") nor move it aside (" +
                 moveProblem + ")");
        return;
    }
    if (OpenFile(vfs, moveProblem) != OpenResult::kOk) {
        Close();
        Fallback("moved the unreadable " + path_.string() + " (" + problem + ") to " + destination +
                 " but cannot start a new store (" + moveProblem + ")");
        return;
    }
    Log("Preferences: cannot read " + path_.string() + " (" + problem + "); moved it to " +
        destination + " and started a new store");
}

PreferenceStore::~PreferenceStore() {
    Close();
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(const char* vfs, std::string& problem) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    // An SQLite call failed: name the step and SQLite's reason.
    const auto fail = [&](int code, std::string_view step) {
        problem = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return IsContentError(code) ? OpenResult::kBroken : OpenResult::kUnusable;
    };
    // The file is a database, but not a store this code can use.
    const auto broken = [&](std::string why) {
        problem = std::move(why);
        return OpenResult::kBroken;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(db_, 2000);

    // Only reads until the file is known to be ours: another program's file, or a damaged one,
    // must be moved aside exactly as it was, with its log (SQLite would fold the log into the
    // file and delete it when the connection closes).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string tables, applicationId, version;
    if ((rc = QueryText(db_, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK ||
        (rc = QueryText(db_, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryText(db_, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail(rc, "read the header");
    const bool fresh = tables == "0" && applicationId == "0" && version == "0";
    if (!fresh) {
        if (applicationId != std::to_string(kApplicationId))
            return broken("not a preference store");
        if (version != std::to_string(kSchemaVersion))
            return broken("unknown layout version " + version);
        std::string check;
        rc = QueryText(db_, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, "check");
        if (check != "ok") return broken("damaged: " + check);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Durability: write-ahead log with synchronous=FULL. A commit appends its pages to the log
    // and syncs it before returning, so a killed process or a power cut keeps every write that
    // returned; a torn append is recognised by the log's checksums and dropped, so a write is
    // never kept half. (The log file's folder entry is synced when the log is created.) If the
    // file system refuses the log, the rollback journal with synchronous=EXTRA gives the same
    // promise: EXTRA also syncs the folder after the journal is removed, which is the commit.
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, "set the journal mode");
    const char* synchronous =
        mode == "wal" ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA";
    rc = sqlite3_exec(db_, synchronous, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "set synchronous");

    if (fresh) {
        // A new (or empty) file. The schema goes in as one transaction, so a kill here leaves
        // an empty file that the next open initialises again.
        rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create the table");
        // SQLite syncs its log's folder entry but not that of a new database file.
        SyncFolder(path_.parent_path());
    }
    if (!Prepare(problem)) return OpenResult::kBroken;
    return OpenResult::kOk;
}

bool PreferenceStore::Prepare(std::string& problem) {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&set_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) !=
            SQLITE_OK) {
            problem = "unexpected layout: " + std::string(sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

void PreferenceStore::OpenMemory() {
    memoryOnly_ = true;
    std::string problem;
    // Opening and preparing in memory only fails when memory itself runs out; then every call
    // below sees null statements and returns defaults and false.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !Prepare(problem)) {
        Log("Preferences: cannot create a store in memory");
        Close();
    }
}

void PreferenceStore::Fallback(std::string_view why) {
    Log("Preferences: " + std::string(why) + "; keeping preferences in memory for this run");
    OpenMemory();
    fallback_ = true;
}

void PreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::MoveAside(std::string& destination, std::string& problem) {
    namespace fs = std::filesystem;
    const std::string original = path_.string();
    const std::string base = original + ".broken-" + Timestamp();
    destination = base;
    std::error_code ec;
    for (int n = 1; fs::exists(destination, ec) || fs::exists(destination + "-wal", ec); ++n)
        destination = base + "-" + std::to_string(n);
    // The log and journal travel with their file: left behind, they would be replayed into
    // the new store. Empty ones (SQLite makes an empty log while it reads) hold nothing.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = original + suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        if (*suffix && fs::file_size(from, ec) == 0) {
            fs::remove(from, ec);
            continue;
        }
        fs::rename(from, destination + suffix, ec);
        if (ec) {
            problem = "rename " + from.string() + ": " + ec.message();
            return false;
        }
    }
    // The shared-memory index holds nothing of its own; SQLite rebuilds it.
    fs::remove(original + "-shm", ec);
    return true;
}

bool PreferenceStore::Run(sqlite3_stmt* statement, std::string_view action,
                          const std::string_view* key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return !fallback_;
    std::string line = "Preferences: cannot " + std::string(action);
    if (key) line += " \"" + std::string(*key) + "\"";
    Log(line + ": " + sqlite3_errmsg(db_));
    // A failed statement rolls back its own transaction; make sure none is left open, so the
    // next write starts from what is on disk.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

template <class Bind>
bool PreferenceStore::Write(std::string_view key, Type type, Bind bindValue) {
    if (!set_) return false;
    ResetOnExit reset(set_);
    if (BindKey(set_, key) != SQLITE_OK ||
        sqlite3_bind_int(set_, 2, static_cast<int>(type)) != SQLITE_OK ||
        bindValue(set_) != SQLITE_OK) {
        Log("Preferences: cannot save \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    return Run(set_, "save", &key);
}

template <class Use>
bool PreferenceStore::Read(std::string_view key, Type type, Use use) const {
    if (!get_) return false;
    ResetOnExit reset(get_);
    if (BindKey(get_, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log("Preferences: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    if (type != Type::kAny && sqlite3_column_int(get_, 0) != static_cast<int>(type)) return false;
    return use(get_);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Write(key, Type::kInt,
                 [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    Read(key, Type::kInt, [&result](sqlite3_stmt* s) { return ColumnInt(s, 1, result); });
    return result;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Write(key, Type::kFloat,
                 [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    Read(key, Type::kFloat, [&result](sqlite3_stmt* s) { return ColumnFloat(s, 1, result); });
    return result;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Type::kString, [value](sqlite3_stmt* s) {
        // A zero-length blob needs a non-null pointer, or SQLite stores NULL.
        return sqlite3_bind_blob64(s, 3, value.empty() ? "" : value.data(), value.size(),
                                   SQLITE_STATIC);
    });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    Read(key, Type::kString, [&result](sqlite3_stmt* s) { return ColumnBytes(s, 1, result); });
    return result;
}

std::optional<std::string> PreferenceStore::GetText(std::string_view key) const {
    std::optional<std::string> text;
    Read(key, Type::kAny, [&text](sqlite3_stmt* s) {
        std::string value;
        switch (static_cast<Type>(sqlite3_column_int(s, 0))) {
            case Type::kInt: {
                int i = 0;
                if (ColumnInt(s, 1, i)) {
                    text = std::to_string(i);
                    return true;
                }
                break;
            }
            case Type::kFloat: {
                float f = 0;
                if (ColumnFloat(s, 1, f)) {
                    char buffer[32];
                    const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
                    text.emplace(buffer, end);
                    return true;
                }
                break;
            }
            default:
                break;
        }
        // A string, or a value whose type and content disagree: its bytes as they are.
        ColumnBytes(s, 1, value);
        text = std::move(value);
        return true;
    });
    return text;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Read(key, Type::kAny, [](sqlite3_stmt*) { return true; });
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!delete_) return false;
    ResetOnExit reset(delete_);
    if (BindKey(delete_, key) != SQLITE_OK) return false;
    return Run(delete_, "delete", &key);
}

bool PreferenceStore::DeleteAll() {
    if (!deleteAll_) return false;
    ResetOnExit reset(deleteAll_);
    return Run(deleteAll_, "delete all keys", nullptr);
}

}  // namespace engine
