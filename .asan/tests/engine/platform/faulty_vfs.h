#pragma once
// An SQLite VFS named "faulty" that forwards to the default one and, on demand, makes writes,
// syncs and truncations fail as a full disk or a failing device would. It works whoever runs
// the tests (file permissions do not stop root, this does).
#include <sqlite3.h>

#include <cstring>

namespace fixture {

class FaultyVfs {
  public:
    static constexpr const char* kName = "faulty";

    // Registers the VFS once (not as the default).
    static void Register() {
        static const bool registered = [] {
            State& s = state();
            s.real = sqlite3_vfs_find(nullptr);
            s.vfs = *s.real;
            s.vfs.zName = kName;
            s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
            s.vfs.xOpen = &Open;
            s.vfs.pNext = nullptr;
            return sqlite3_vfs_register(&s.vfs, 0) == SQLITE_OK;
        }();
        (void)registered;
    }

    // After `successes` more write-like calls succeed, every further one fails with `code`
    // (SQLITE_IOERR_WRITE, SQLITE_FULL, ...), until Heal.
    static void FailAfter(int successes, int code = SQLITE_IOERR_WRITE) {
        state().remaining = successes;
        state().code = code;
    }
    static void Heal() { state().remaining = -1; }
    // Write-like calls seen so far (to size a sweep over every failure point).
    static int calls() { return state().calls; }

  private:
    struct File {
        sqlite3_file base;   // what SQLite sees; its methods are ours
        sqlite3_file* real;  // the default VFS's file, stored right after this struct
    };
    struct State {
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
        int remaining = -1;  // negative: never fail
        int code = SQLITE_IOERR_WRITE;
        int calls = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Counts a write-like call; returns the error to report, or SQLITE_OK to go ahead.
    static int Fault() {
        State& s = state();
        ++s.calls;
        if (s.remaining < 0) return SQLITE_OK;
        if (s.remaining == 0) return s.code;
        --s.remaining;
        return SQLITE_OK;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        State& s = state();
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::memset(f->real, 0, static_cast<std::size_t>(s.real->szOsFile));
        const int rc = s.real->xOpen(s.real, name, f->real, flags, outFlags);
        if (!f->real->pMethods) {
            file->pMethods = nullptr;
            return rc;
        }
        if (s.methods.iVersion == 0) {
            const sqlite3_io_methods* r = f->real->pMethods;
            s.methods = *r;
            s.methods.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
            s.methods.xRead = [](sqlite3_file* x, void* buffer, int amount, sqlite3_int64 at) {
                return Real(x)->pMethods->xRead(Real(x), buffer, amount, at);
            };
            s.methods.xWrite = [](sqlite3_file* x, const void* data, int amount, sqlite3_int64 at) {
                if (const int rc = Fault()) return rc;
                return Real(x)->pMethods->xWrite(Real(x), data, amount, at);
            };
            s.methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
                if (Fault()) return SQLITE_IOERR_TRUNCATE;
                return Real(x)->pMethods->xTruncate(Real(x), size);
            };
            s.methods.xSync = [](sqlite3_file* x, int flags) {
                if (Fault()) return SQLITE_IOERR_FSYNC;
                return Real(x)->pMethods->xSync(Real(x), flags);
            };
            s.methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
                return Real(x)->pMethods->xFileSize(Real(x), size);
            };
            s.methods.xLock = [](sqlite3_file* x, int level) {
                return Real(x)->pMethods->xLock(Real(x), level);
            };
            s.methods.xUnlock = [](sqlite3_file* x, int level) {
                return Real(x)->pMethods->xUnlock(Real(x), level);
            };
            s.methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
                return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
            };
            s.methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
                return Real(x)->pMethods->xFileControl(Real(x), op, arg);
            };
            s.methods.xSectorSize = [](sqlite3_file* x) {
                return Real(x)->pMethods->xSectorSize(Real(x));
            };
            s.methods.xDeviceCharacteristics = [](sqlite3_file* x) {
                return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
            };
            if (r->iVersion >= 2) {
                s.methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend,
                                       void volatile** out) {
                    return Real(x)->pMethods->xShmMap(Real(x), page, size, extend, out);
                };
                s.methods.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
                    return Real(x)->pMethods->xShmLock(Real(x), offset, n, flags);
                };
                s.methods.xShmBarrier = [](sqlite3_file* x) {
                    Real(x)->pMethods->xShmBarrier(Real(x));
                };
                s.methods.xShmUnmap = [](sqlite3_file* x, int deleteFlag) {
                    return Real(x)->pMethods->xShmUnmap(Real(x), deleteFlag);
                };
            }
            if (r->iVersion >= 3) {
                s.methods.xFetch = [](sqlite3_file* x, sqlite3_int64 at, int amount, void** out) {
                    return Real(x)->pMethods->xFetch(Real(x), at, amount, out);
                };
                s.methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 at, void* p) {
                    return Real(x)->pMethods->xUnfetch(Real(x), at, p);
                };
            }
        }
        file->pMethods = &s.methods;
        return rc;
    }
};

}  // namespace fixture
