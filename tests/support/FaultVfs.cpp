/*
 * Numbers each write operation under a chosen folder, decides whether it fails, and applies that
 * decision to SQLite by wrapping its default file layer. After installVfs(), xOpen gives SQLite a
 * file object whose methods send writes, truncates and syncs through countOperation() and hand the
 * rest to the real file. arm() sets a window of operation numbers, and countOperation() compares
 * each new number with it. The C library's layer calls the same function, so both share one
 * sequence and one record of the first failure. The numbers are atomics, while the two texts share
 * a mutex.
 */
#include "FaultInjection.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace faults {

namespace {

// Rises whether or not a fault is armed, so a run without faults shows how many operations there
// are to fail.
std::atomic<qint64> g_count{0};
std::atomic<qint64> g_failures{0};
// None means disarmed; the window in g_at and g_last then has no effect.
std::atomic<int> g_kind{int(Fault::None)};
std::atomic<qint64> g_at{0};
std::atomic<qint64> g_last{0}; // the last operation to fail; < 0 for all
std::mutex g_lock;             // guards the two texts
QByteArray g_folder;           // with a trailing slash; empty for none
QString g_firstFailure;

// Set once, before the wrapper is registered. Every function below that passes a call on depends
// on it.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;

// SQLite allocates the memory and sees it as a plain sqlite3_file, so base must stay the first
// member for the casts to hold.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file *real; // follows this struct in the same allocation
    const char *name;   // SQLite keeps it while the file is open
    // Decided at the open and kept until the close; a later setFolder() does not change files
    // already open.
    bool counted;
};

sqlite3_file *real(sqlite3_file *f) {
    return reinterpret_cast<FaultFile *>(f)->real;
}

// Files that are not counted take no operation number.
Fault nextOperation(sqlite3_file *f, const char *what) {
    auto *file = reinterpret_cast<FaultFile *>(f);
    return file->counted ? countOperation(what, file->name) : Fault::None;
}

int xClose(sqlite3_file *f) {
    // A real file that was never opened has no methods, and there is nothing to close then.
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    // A null method table is SQLite's sign for a file that is not open.
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}
int xWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset) {
    switch (nextOperation(f, "write")) {
    case Fault::None: return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
    case Fault::Full: return SQLITE_FULL;
    case Fault::IoError: return SQLITE_IOERR_WRITE;
    case Fault::Torn:
        // 4096 bytes at offset 0 leave 2048 new bytes followed by the old contents. The result of
        // this half write is dropped, since the caller gets SQLITE_FULL either way.
        if (amount > 1)
            real(f)->pMethods->xWrite(real(f), buf, amount / 2, offset);
        return SQLITE_FULL;
    }
    // Reached only by a value outside the enum; the function must still return something.
    return SQLITE_IOERR_WRITE;
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    // Any armed kind stops the truncate before the real file is touched, so it keeps its size.
    if (nextOperation(f, "truncate") != Fault::None)
        return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file *f, int flags) {
    if (nextOperation(f, "sync") != Fault::None)
        return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
// From here on the methods change no file contents that are counted: sizes, locks and controls go
// straight to the real file.
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file *f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file *f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file *f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file *f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared memory of the write-ahead log's index. It is not counted, though writes to the log
// file itself are.
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// Hands out pages of a memory-mapped file for reading, which takes no operation number.
int xFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *p) {
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

// Version 3 tells SQLite that the shared memory and fetch methods are present, so the wrapped
// files have to offer them too. The entries are matched by position and must keep the order of the
// SQLite structure.
const sqlite3_io_methods g_methods = {3,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      xShmMap,
                                      xShmLock,
                                      xShmBarrier,
                                      xShmUnmap,
                                      xFetch,
                                      xUnfetch};

bool isCounted(const char *name, int flags) {
    // Temporary databases and their journals are left out although they are written too, so they
    // do not disturb the numbering.
    constexpr int written =
        SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL;
    // SQLite passes a null name for a temporary file.
    if (!name || !(flags & written))
        return false;
    std::lock_guard lock(g_lock);
    return g_folder.isEmpty() || std::strncmp(name, g_folder.constData(), size_t(g_folder.size())) == 0;
}

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    auto *f = reinterpret_cast<FaultFile *>(file);
    // The real file object starts right behind this struct, in the extra room that installVfs()
    // asks for in szOsFile.
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    f->name = name;
    f->counted = isCounted(name, flags);
    f->base.pMethods = nullptr;
    // The default layer calls open() inside the next line. The flag is up for just that call and
    // goes down whether or not it succeeds.
    openingForSqlite() = true;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    openingForSqlite() = false;
    // SQLite calls xClose whenever this table is set, even after a failed open. Following the real
    // file closes what was opened and nothing else.
    if (f->real->pMethods)
        f->base.pMethods = &g_methods;
    return rc;
}

// The rest of the file layer is the default one's.
int xDelete(sqlite3_vfs *, const char *name, int syncDir) {
    // Takes no number, so removing a journal, the step that commits in SQLite's default journal
    // mode, is not made to fail here.
    return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name) {
    return g_real->xDlOpen(g_real, name);
}
void xDlError(sqlite3_vfs *, int size, char *out) {
    g_real->xDlError(g_real, size, out);
}
void (*xDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void xDlClose(sqlite3_vfs *, void *handle) {
    g_real->xDlClose(g_real, handle);
}
int xRandomness(sqlite3_vfs *, int size, char *out) {
    return g_real->xRandomness(g_real, size, out);
}
int xSleep(sqlite3_vfs *, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int xCurrentTime(sqlite3_vfs *, double *out) {
    return g_real->xCurrentTime(g_real, out);
}
int xGetLastError(sqlite3_vfs *, int size, char *out) {
    return g_real->xGetLastError(g_real, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

void installVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Registers the built-in layers if nothing has used SQLite yet; before that there may be
        // no default to find.
        sqlite3_initialize();
        // Must come before the registration below. Afterwards the default would be this wrapper,
        // and each call would end up calling itself.
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs = sqlite3_vfs{};
        // Version 2 adds xCurrentTimeInt64 to the structure.
        g_vfs.iVersion = 2;
        // Room for both objects: with 32 bytes for the wrapper and 120 for the real file, SQLite
        // would allocate 152.
        g_vfs.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "zorv-faults";
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes it the default. SQLite keeps the pointer, which is why g_vfs is static.
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

void setFolder(const QString &folder) {
    QByteArray path;
    if (!folder.isEmpty()) {
        // SQLite names files by their full path with links resolved.
        const QFileInfo info(folder);
        // The canonical path is empty while the folder does not exist, and the absolute path is
        // used then.
        path = (info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath()).toUtf8();
        // The slash makes the comparison stop at a folder boundary.
        path += '/';
    }
    std::lock_guard lock(g_lock);
    g_folder = path;
}

bool isCountedPath(const char *path) {
    if (!path)
        return false;
    std::lock_guard lock(g_lock);
    // With /tmp/t/ as the folder, /tmp/t/a is counted, while /tmp/t2/a and /tmp/t itself are not.
    return !g_folder.isEmpty() && std::strncmp(path, g_folder.constData(), size_t(g_folder.size())) == 0;
}

bool &openingForSqlite() {
    // One flag per thread, so a file that another thread opens at the same moment is still tracked
    // by the C library's layer.
    thread_local bool opening = false;
    return opening;
}

Fault countOperation(const char *what, const char *path) {
    // The increment is atomic, so two threads never get the same number, and the first after a
    // reset is 1.
    const qint64 n = ++g_count;
    const Fault kind = Fault(g_kind.load());
    if (kind == Fault::None || n < g_at.load())
        return Fault::None;
    const qint64 last = g_last.load();
    // After arm(Full, 5, 2) the last number is 6: operations 5 and 6 fail, 7 passes. A negative
    // last has no end.
    if (last >= 0 && n > last)
        return Fault::None;
    // The old value is 0 for a single caller, so just one operation writes the text even when
    // several fail at once.
    if (g_failures++ == 0) {
        std::lock_guard lock(g_lock);
        const QString file = QString::fromUtf8(path ? path : "");
        // Cuts the folder off the front: /tmp/t/Player.pdb is kept as Player.pdb.
        g_firstFailure = QStringLiteral("%1 %2").arg(QLatin1String(what), file.mid(g_folder.size()));
    }
    return kind;
}

void arm(Fault kind, qint64 at, qint64 count) {
    // Disarmed while the window changes, so an operation that reads the kind in between passes.
    // The kind is set last for the same reason.
    g_kind = int(Fault::None);
    g_at = at;
    // The window includes its first number: 5 with a count of 2 ends at 6, and 5 with a count of 0
    // ends at 4, so nothing fails.
    g_last = count < 0 ? -1 : at + count - 1;
    g_kind = int(kind);
}

void disarm() {
    // The count, the window and the record of failures stay readable afterwards.
    g_kind = int(Fault::None);
}

void resetCount() {
    g_count = 0;
    // Back at 0, so the next failure counts as the first again and writes its text.
    g_failures = 0;
    std::lock_guard lock(g_lock);
    g_firstFailure.clear();
}

qint64 operations() {
    return g_count.load();
}

qint64 failures() {
    return g_failures.load();
}

QString firstFailure() {
    std::lock_guard lock(g_lock);
    return g_firstFailure;
}

Fault faultFromName(const QString &name) {
    // Compares with the texts of nameOf(), so the two cannot drift apart. The match is exact, and
    // "none" gives the same result as an unknown name.
    for (Fault kind : {Fault::Full, Fault::IoError, Fault::Torn})
        if (nameOf(kind) == name)
            return kind;
    return Fault::None;
}

QString nameOf(Fault kind) {
    switch (kind) {
    case Fault::None: return QStringLiteral("none");
    case Fault::Full: return QStringLiteral("full");
    case Fault::IoError: return QStringLiteral("ioerr");
    case Fault::Torn: return QStringLiteral("torn");
    }
    return {};
}

} // namespace faults
