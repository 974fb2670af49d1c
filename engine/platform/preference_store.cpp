#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/sqlite_allocator.h"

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

void (*g_moveAsideStepHook)(int) = nullptr;

void MoveAsideStep(int step) {
    if (g_moveAsideStepHook) g_moveAsideStepHook(step);
}

// Why a file cannot be written, in a player's words first, then the library's detail.
std::string WriteProblem(const std::filesystem::path& file, int code, const std::string& detail) {
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    struct statvfs info {};
    const bool haveInfo = statvfs(folder.c_str(), &info) == 0;
    std::error_code ec;
    std::string what;
    if ((code & 0xFF) == SQLITE_FULL || (haveInfo && info.f_bavail == 0)) {
        what = "the disk holding " + folder.string() + " is full";
    } else if ((code & 0xFF) == SQLITE_READONLY || (haveInfo && (info.f_flag & ST_RDONLY)) ||
               access(folder.c_str(), W_OK) != 0 ||
               (std::filesystem::exists(file, ec) && access(file.c_str(), W_OK) != 0)) {
        what = "the folder " + folder.string() + " is read-only";
    } else {
        what = file.string() + " cannot be written";
    }
    return what + " (" + detail + ")";
}

// A file name as an SQLite URI path.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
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
    platform_detail::InstallSqliteAllocator();
    OpenMemory();
}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir, const char* vfs)
    : path_(dataDir / kFileName), vfs_(vfs ? vfs : "") {
    platform_detail::InstallSqliteAllocator();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Fallback("cannot create the folder " + dataDir.string() + " (" + ec.message() + ")");
        return;
    }
    const std::string finished = FinishInterruptedMove();
    std::string problem;
    const OpenResult result = OpenFile(this->vfs(), problem);
    if (result == OpenResult::kOk) {
        if (!finished.empty())
            Log("Preferences: finished setting aside the damaged store " + path_.string() + " as " +
                finished + " (stopped part-way before)");
        return;
    }
    Close();
    if (result == OpenResult::kUnusable) {
        Fallback(WriteProblem(path_, 0, problem));
        return;
    }
    std::string destination;
    std::string moveProblem;
    if (!MoveAside(destination, moveProblem)) {
        Fallback("cannot read " + path_.string() + " (" + problem + ") nor move it aside (" +
                 moveProblem + ")");
        return;
    }
    if (OpenFile(this->vfs(), moveProblem) != OpenResult::kOk) {
        Close();
        Fallback("moved the unreadable " + path_.string() + " (" + problem + ") to " + destination +
                 " but cannot start a new store (" + moveProblem + ")");
        return;
    }
    // What can still be read of a damaged store of ours comes along (a damaged index, say,
    // leaves every value readable); another program's file gives nothing.
    // Reading the copy may make an empty log and an index beside it; they hold nothing.
    std::error_code fsError;
    const bool hadLog = std::filesystem::exists(destination + "-wal", fsError);
    const int salvaged = CopyRowsFrom(destination);
    if (!hadLog && std::filesystem::file_size(destination + "-wal", fsError) == 0)
        std::filesystem::remove(destination + "-wal", fsError);
    std::filesystem::remove(destination + "-shm", fsError);
    Log("Preferences: cannot read " + path_.string() + " (" + problem + "); moved it to " +
        destination + " and started a new store" +
        (salvaged > 0 ? " with the " + std::to_string(salvaged) + " values it still gave" : ""));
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
        // The whole check, indexes included: a damaged index makes lookups miss keys that are
        // there, which would read as a first start or an older version.
        std::string check;
        rc = QueryText(db_, "PRAGMA integrity_check", check);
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

void PreferenceStore::Fallback(const std::string& why) {
    OpenMemory();
    fallback_ = true;
    writeProblem_ = why;
    std::error_code ec;
    const int kept = std::filesystem::exists(path_, ec) ? CopyRowsFrom(path_) : 0;
    Log("Preferences: cannot save: " + why + "; keeping preferences in memory for this run" +
        (kept > 0 ? " (the " + std::to_string(kept) + " stored values are read)" : "") +
        " and trying the file again at every save");
}

int PreferenceStore::CopyRowsFrom(const std::filesystem::path& file) {
    if (!set_) return 0;
    int copied = 0;
    // Read-only first (it sees the log); a folder that cannot hold the log's index still lets
    // the file itself be read as it is.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = "file:" + UriPath(file) + "?" + mode;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs()) !=
            SQLITE_OK) {
            sqlite3_close(source);
            continue;
        }
        std::string applicationId, version;
        sqlite3_stmt* rows = nullptr;
        if (QueryText(source, "PRAGMA application_id", applicationId) != SQLITE_OK ||
            QueryText(source, "PRAGMA user_version", version) != SQLITE_OK ||
            sqlite3_prepare_v2(source, "SELECT key, type, value FROM prefs", -1, &rows, nullptr) !=
                SQLITE_OK) {
            sqlite3_finalize(rows);
            sqlite3_close(source);
            continue;
        }
        // Only a store of ours in this layout: another program's rows mean nothing here.
        if (applicationId == std::to_string(kApplicationId) &&
            version == std::to_string(kSchemaVersion)) {
            sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
            // Rows up to the first damaged page are kept.
            while (sqlite3_step(rows) == SQLITE_ROW) {
                if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
                ResetOnExit reset(set_);
                const auto* key = sqlite3_column_text(rows, 0);
                if (sqlite3_bind_text64(set_, 1, reinterpret_cast<const char*>(key),
                                        static_cast<sqlite3_uint64>(sqlite3_column_bytes(rows, 0)),
                                        SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK &&
                    sqlite3_bind_int(set_, 2, sqlite3_column_int(rows, 1)) == SQLITE_OK &&
                    sqlite3_bind_value(set_, 3, sqlite3_column_value(rows, 2)) == SQLITE_OK &&
                    sqlite3_step(set_) == SQLITE_DONE)
                    ++copied;
            }
            if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                copied = 0;
            }
        }
        sqlite3_finalize(rows);
        sqlite3_close(source);
        return copied;
    }
    return copied;
}

bool PreferenceStore::TryFile() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) return false;
    // The memory store steps aside while the file is tried, and comes back if it fails.
    sqlite3* memory = db_;
    sqlite3_stmt* const saved[] = {get_, set_, delete_, deleteAll_};
    db_ = nullptr;
    get_ = set_ = delete_ = deleteAll_ = nullptr;
    const auto giveUp = [&] {
        Close();
        db_ = memory;
        get_ = saved[0];
        set_ = saved[1];
        delete_ = saved[2];
        deleteAll_ = saved[3];
        return false;
    };
    std::string problem;
    if (OpenFile(vfs(), problem) != OpenResult::kOk) return giveUp();
    // The keys written since, as one transaction: the file gets all of them or none.
    sqlite3_stmt* read = nullptr;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              (!dirtyAll_ ||
               sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) &&
              sqlite3_prepare_v2(memory,
                                 dirtyAll_ ? "SELECT key, type, value FROM prefs"
                                           : "SELECT key, type, value FROM prefs WHERE key = ?1",
                                 -1, &read, nullptr) == SQLITE_OK;
    const auto copyRows = [&](bool deleteWhenAbsent, std::string_view key) {
        bool any = false;
        int rc;
        while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
            any = true;
            ResetOnExit reset(set_);
            ok = sqlite3_bind_value(set_, 1, sqlite3_column_value(read, 0)) == SQLITE_OK &&
                 sqlite3_bind_value(set_, 2, sqlite3_column_value(read, 1)) == SQLITE_OK &&
                 sqlite3_bind_value(set_, 3, sqlite3_column_value(read, 2)) == SQLITE_OK &&
                 sqlite3_step(set_) == SQLITE_DONE;
        }
        if (ok && !any && deleteWhenAbsent) {
            ResetOnExit reset(delete_);
            ok = BindKey(delete_, key) == SQLITE_OK && sqlite3_step(delete_) == SQLITE_DONE;
        }
        sqlite3_reset(read);
        sqlite3_clear_bindings(read);
    };
    if (dirtyAll_) {
        copyRows(false, {});
    } else {
        for (const std::string& key : dirty_) {
            if (!ok) break;
            ok = BindKey(read, key) == SQLITE_OK;
            copyRows(true, key);
        }
    }
    sqlite3_finalize(read);
    if (!ok || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return giveUp();
    }
    for (sqlite3_stmt* statement : saved)
        sqlite3_finalize(statement);
    sqlite3_close(memory);
    memoryOnly_ = fallback_ = dirtyAll_ = false;
    dirty_.clear();
    writeProblem_.clear();
    Log("Preferences: " + path_.string() +
        " can be written again; everything kept in memory "
        "is saved");
    return true;
}

void PreferenceStore::NoteWriteFailure(const std::string& detail, int code) {
    // The first failure of a run of them says why; the rest would only repeat it.
    if (!writeProblem_.empty()) return;
    writeProblem_ = WriteProblem(path_, code, detail);
    Log("Preferences: " + detail + "; later writes try again");
}

void PreferenceStore::NoteWriteSuccess() {
    if (writeProblem_.empty()) return;
    writeProblem_.clear();
    Log("Preferences: writes reach " + path_.string() + " again");
}

void PreferenceStore::SetMoveAsideStepHook(void (*hook)(int step)) {
    g_moveAsideStepHook = hook;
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
    static constexpr const char* kSuffixes[] = {"-wal", "-journal", ""};  // the logs first
    std::error_code ec;
    const auto taken = [&](const std::string& name) {
        for (const char* suffix : kSuffixes)
            if (fs::exists(name + suffix, ec)) return true;
        return false;
    };
    destination = base;
    for (int n = 1; taken(destination); ++n)
        destination = base + "-" + std::to_string(n);
    // The log and journal travel with their file: left behind, they would be replayed into
    // the new store. Empty ones (SQLite makes an empty log while it reads) hold nothing.
    std::vector<std::string> moving;
    for (const char* suffix : kSuffixes) {
        const std::string from = original + suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        if (*suffix && fs::file_size(from, ec) == 0) {
            fs::remove(from, ec);
            continue;
        }
        moving.emplace_back(suffix);
    }
    // Links first, removals after: until every file has its new name the old names stay, and
    // the main file, which the logs belong to, keeps its old name until the very end. A kill
    // at any point leaves the whole store under one name or the other; the next start finishes
    // the job (see FinishInterruptedMove).
    int step = 0;
    bool linked = true;
    for (const std::string& suffix : moving) {
        if (link((original + suffix).c_str(), (destination + suffix).c_str()) != 0) {
            linked = false;
            break;
        }
        MoveAsideStep(step++);
    }
    if (linked) {
        SyncFolder(path_.parent_path());
        MoveAsideStep(step++);
        for (const std::string& suffix : moving) {
            if (unlink((original + suffix).c_str()) != 0) {
                problem = "remove " + original + suffix + ": " + std::strerror(errno);
                return false;
            }
            MoveAsideStep(step++);
        }
    } else {
        // A file system without links: renames, the logs first, so that a kill part-way leaves
        // the main file to be checked (and set aside) again at the next start.
        for (const std::string& suffix : moving)
            fs::remove(destination + suffix, ec);
        for (const std::string& suffix : moving) {
            fs::rename(original + suffix, destination + suffix, ec);
            if (ec) {
                problem = "rename " + original + suffix + ": " + ec.message();
                return false;
            }
            MoveAsideStep(step++);
        }
    }
    SyncFolder(path_.parent_path());
    // The shared-memory index holds nothing of its own; SQLite rebuilds it.
    fs::remove(original + "-shm", ec);
    return true;
}

std::string PreferenceStore::FinishInterruptedMove() {
    namespace fs = std::filesystem;
    struct stat live {};
    if (stat(path_.c_str(), &live) != 0 || live.st_nlink < 2) return {};
    // A second name for the store is ours only when it is a set-aside copy in this folder (a
    // backup tool may link files too): then the copy has every file, and the old names go.
    const std::string prefix = path_.filename().string() + ".broken-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        struct stat other {};
        if (!name.starts_with(prefix) || stat(entry.path().c_str(), &other) != 0 ||
            other.st_dev != live.st_dev || other.st_ino != live.st_ino)
            continue;
        for (const char* suffix : {"-wal", "-journal"}) {
            struct stat log {
            }, copy{};
            const std::string from = path_.string() + suffix;
            if (stat(from.c_str(), &log) == 0 &&
                stat((entry.path().string() + suffix).c_str(), &copy) == 0 &&
                log.st_ino == copy.st_ino)
                unlink(from.c_str());
        }
        if (unlink(path_.c_str()) != 0) return {};
        fs::remove(path_.string() + "-shm", ec);
        SyncFolder(path_.parent_path());
        return entry.path().string();
    }
    return {};
}

bool PreferenceStore::Run(sqlite3_stmt* statement, std::string_view action,
                          const std::string_view* key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        if (!fallback_) NoteWriteSuccess();
        return true;
    }
    std::string detail = "cannot " + std::string(action);
    if (key) detail += " \"" + std::string(*key) + "\"";
    detail += ": ";
    detail += sqlite3_errmsg(db_);
    NoteWriteFailure(detail, rc);
    // A failed statement rolls back its own transaction; make sure none is left open, so the
    // next write starts from what is on disk.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PreferenceStore::Written(const std::string_view* key) {
    if (!fallback_) return true;
    // Kept in memory; the file gets it (and everything kept before) as soon as it can.
    if (key) {
        dirty_.emplace(*key);
    } else {
        dirty_.clear();
        dirtyAll_ = true;
    }
    return TryFile();
}

template <class Bind>
bool PreferenceStore::Write(std::string_view key, Type type, Bind bindValue) {
    if (!set_) return false;
    {
        ResetOnExit reset(set_);
        if (BindKey(set_, key) != SQLITE_OK ||
            sqlite3_bind_int(set_, 2, static_cast<int>(type)) != SQLITE_OK ||
            bindValue(set_) != SQLITE_OK) {
            Log("Preferences: cannot save \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
            return false;
        }
        if (!Run(set_, "save", &key)) return false;
    }
    return Written(&key);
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
    {
        ResetOnExit reset(delete_);
        if (BindKey(delete_, key) != SQLITE_OK || !Run(delete_, "delete", &key)) return false;
    }
    return Written(&key);
}

bool PreferenceStore::DeleteAll() {
    if (!deleteAll_) return false;
    {
        ResetOnExit reset(deleteAll_);
        if (!Run(deleteAll_, "delete all keys", nullptr)) return false;
    }
    return Written(nullptr);
}

}  // namespace engine
