// The C library's file calls, counted and failed on purpose (FaultInjection.h).
//
// A program that links this file and exports its symbols (ENABLE_EXPORTS)
// defines open(), write() and the rest itself: the libraries it loads (Qt among
// them) call these definitions, which pass every call on to the C library's
// own. Files opened for writing under the counted folder are remembered by
// descriptor; their writes, syncs, truncates and copies, and renames, links and
// new folders whose target lies under the folder, are the operations counted.
// Files that SQLite opens are left to its own layer (FaultVfs.cpp).
// The forms of the calls the libraries use are the C library's own names:
// no redirection of open() to open64() in this file.
#undef _FILE_OFFSET_BITS

#include "FaultInjection.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// False from the start, before any constructor runs, because the loader and the libraries call
// these functions early. Until it turns true nothing is tracked and calls go straight to the C
// library.
std::atomic<bool> g_enabled{false};
// Bound of the table below. A descriptor of 65536 or more is never tracked, so its operations pass
// through uncounted.
constexpr int MaxTracked = 1 << 16;
// One flag for each descriptor number: opened() sets it, close() clears it. Opens, writes and
// closes may come from different threads, hence the atomics.
std::atomic<bool> g_counted[MaxTracked];

// RTLD_NEXT searches the objects loaded after this one, so it finds the C library's function and
// not the one defined here, which would call itself without end. Without a real function there is
// nothing to pass the call to, so the program stops.
template <typename F> F realFunction(const char *name) {
    void *f = dlsym(RTLD_NEXT, name);
    if (!f)
        std::abort();
    return reinterpret_cast<F>(f);
}
// Looks the function up once, on the first call, and keeps it in a static local of the calling
// function. decltype takes the type from the system header, so real_open keeps the variable
// argument list of open().
#define REAL(name) static const auto real_##name = realFunction<decltype(&::name)>(#name)

// The range is tested before the table is read, so -1 or a very large number falls through to the
// C library, which reports the bad descriptor itself.
bool isCounted(int fd) {
    return g_enabled.load(std::memory_order_relaxed) && fd >= 0 && fd < MaxTracked &&
           g_counted[fd].load(std::memory_order_relaxed);
}

// The full path of a name relative to a folder descriptor, as far as the
// counted folder needs it (absolute names and names relative to the working
// folder).
bool resolve(int dirfd, const char *path, char (&out)[PATH_MAX]) {
    // False means no usable full path: a null name, an unreadable folder or a text that does not
    // fit. Callers then treat the name as lying outside the counted folder.
    if (!path)
        return false;
    // snprintf returns the length the whole text would have had, so PATH_MAX or more means it was
    // cut. Names are joined as text only: "a/b" in /tmp/t gives /tmp/t/a/b, while ".." and links
    // stay as written.
    if (path[0] == '/')
        return std::snprintf(out, PATH_MAX, "%s", path) < PATH_MAX;
    if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return false;
        return std::snprintf(out, PATH_MAX, "%s/%s", cwd, path) < PATH_MAX;
    }
    char link[64], dir[PATH_MAX];
    // The kernel shows each open descriptor as a link here whose target is the path of the folder,
    // which gives the base for the relative name.
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    REAL(readlink);
    // readlink() does not end its text with a zero, so one byte of the buffer is kept back for it.
    const ssize_t n = real_readlink(link, dir, sizeof dir - 1);
    if (n <= 0)
        return false;
    dir[n] = 0;
    return std::snprintf(out, PATH_MAX, "%s/%s", dir, path) < PATH_MAX;
}

// Tests the switch first, so that a program with the layer off does no path work on its opens and
// renames.
bool countedTarget(int dirfd, const char *path) {
    if (!g_enabled.load(std::memory_order_relaxed))
        return false;
    char full[PATH_MAX];
    return resolve(dirfd, path, full) && faults::isCountedPath(full);
}

// After an open: remembers a descriptor written under the folder.
int opened(int fd, int dirfd, const char *path, int flags) {
    // A failed open is returned before anything else is called, which leaves the errno of the real
    // call intact for the caller.
    if (fd < 0 || fd >= MaxTracked)
        return fd;
    // O_RDONLY is zero on Linux and cannot be tested as a bit, so the access mode is masked out
    // and compared. A read-only open that creates or empties the file counts as writing too.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    // Assigned in both directions, because descriptor numbers are reused and the flag must
    // describe the new file. Leaving out the files SQLite is opening keeps their writes from being
    // counted twice, once in each layer. The open itself takes no operation number.
    g_counted[fd] = writes && !faults::openingForSqlite() && countedTarget(dirfd, path);
    return fd;
}

// The errno a failed operation of the kind sets.
int failure(faults::Fault kind) {
    // Called only once a fault is due. Full and Torn share ENOSPC, since a torn write ends in a
    // full disk.
    return kind == faults::Fault::IoError ? EIO : ENOSPC;
}

// Takes the next operation number for a tracked descriptor. The path is read back at the moment of
// the operation, so a file renamed since it was opened is reported under its present name.
faults::Fault next(int fd, const char *what) {
    if (!isCounted(fd))
        return faults::Fault::None;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    REAL(readlink);
    const ssize_t n = real_readlink(link, path, sizeof path - 1);
    // The path serves only the text of the first failure. If it cannot be read it becomes empty,
    // and the operation is counted all the same.
    path[n > 0 ? n : 0] = 0;
    return faults::countOperation(what, path);
}

// The counterpart of next() for calls that name a target instead of holding a descriptor. A target
// outside the folder takes no number, so it does not shift the operation at which a fault is due.
faults::Fault nextForPath(int dirfd, const char *path, const char *what) {
    if (!countedTarget(dirfd, path))
        return faults::Fault::None;
    char full[PATH_MAX];
    resolve(dirfd, path, full);
    return faults::countOperation(what, full);
}

// The caller passes a mode only with O_CREAT or O_TMPFILE, and reading an argument that was not
// passed is undefined. The O_TMPFILE mask includes the O_DIRECTORY bit, so the whole mask is
// compared: a plain O_DIRECTORY open has no mode to read.
mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

// Descriptors opened before this call stay untracked, because their flags were decided while the
// layer was off.
void faults::installFileLayer() {
    g_enabled = true;
}

extern "C" {

int open(const char *path, int flags, ...) {
    REAL(open);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    // The real open comes first, as its descriptor is the index under which the file is
    // remembered. A mode of 0 is ignored by the C library when the flags ask for none.
    return opened(real_open(path, flags, mode), AT_FDCWD, path, flags);
}
int open64(const char *path, int flags, ...) {
    REAL(open64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real_open64(path, flags, mode), AT_FDCWD, path, flags);
}
int openat(int dirfd, const char *path, int flags, ...) {
    REAL(openat);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real_openat(dirfd, path, flags, mode), dirfd, path, flags);
}
int openat64(int dirfd, const char *path, int flags, ...) {
    REAL(openat64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real_openat64(dirfd, path, flags, mode), dirfd, path, flags);
}
int creat(const char *path, mode_t mode) {
    // Goes through the open() above, so the new file is recorded there once; these three flags are
    // the definition of creat().
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
int creat64(const char *path, mode_t mode) {
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
// The checked forms a fortified build calls for an open without a mode.
int __open_2(const char *path, int flags) {
    // The flags here never call for a mode, so open() does not look for the argument that is
    // absent.
    return open(path, flags);
}
int __open64_2(const char *path, int flags) {
    return open64(path, flags);
}
int __openat_2(int dirfd, const char *path, int flags) {
    return openat(dirfd, path, flags);
}
int __openat64_2(int dirfd, const char *path, int flags) {
    return openat64(dirfd, path, flags);
}

int close(int fd) {
    REAL(close);
    // Cleared before the real close. Afterwards another thread may be given the same number by an
    // open, and its fresh flag must not be wiped.
    if (fd >= 0 && fd < MaxTracked)
        g_counted[fd] = false;
    return real_close(fd);
}

// Takes one operation number per call, whatever the size. A torn write of 10 bytes stores 5 and
// returns 5, a short write; if the caller goes on with the rest, that is a new operation with its
// own number.
ssize_t write(int fd, const void *buf, size_t count) {
    REAL(write);
    switch (const faults::Fault kind = next(fd, "write")) {
    case faults::Fault::None: return real_write(fd, buf, count);
    case faults::Fault::Torn:
        // A write of 0 or 1 bytes has no first half to store, so it fails as on a full disk.
        if (count > 1)
            return real_write(fd, buf, count / 2);
        [[fallthrough]];
    default: errno = failure(kind); return -1;
    }
}
ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset) {
    REAL(pwrite);
    switch (const faults::Fault kind = next(fd, "write")) {
    case faults::Fault::None: return real_pwrite(fd, buf, count, offset);
    case faults::Fault::Torn:
        // The half keeps its offset: 4096 bytes at 8192 become 2048 bytes at 8192, and what
        // follows in the file is left as it was.
        if (count > 1)
            return real_pwrite(fd, buf, count / 2, offset);
        [[fallthrough]];
    default: errno = failure(kind); return -1;
    }
}
ssize_t pwrite64(int fd, const void *buf, size_t count, off64_t offset) {
    REAL(pwrite64);
    switch (const faults::Fault kind = next(fd, "write")) {
    case faults::Fault::None: return real_pwrite64(fd, buf, count, offset);
    case faults::Fault::Torn:
        if (count > 1)
            return real_pwrite64(fd, buf, count / 2, offset);
        [[fallthrough]];
    default: errno = failure(kind); return -1;
    }
}
ssize_t writev(int fd, const struct iovec *iov, int iovcnt) {
    REAL(writev);
    if (const faults::Fault kind = next(fd, "write"); kind != faults::Fault::None) {
        // The whole vector is one operation, and the torn form writes half of the first buffer
        // only: buffers of 100 and 50 bytes store 50. If the first buffer has 0 or 1 bytes the
        // call fails with ENOSPC.
        if (kind == faults::Fault::Torn && iovcnt > 0 && iov[0].iov_len > 1) {
            REAL(write);
            return real_write(fd, iov[0].iov_base, iov[0].iov_len / 2);
        }
        errno = failure(kind);
        return -1;
    }
    return real_writev(fd, iov, iovcnt);
}

int fsync(int fd) {
    REAL(fsync);
    // Every kind of fault, Torn included, makes a sync fail without reaching the real call. Data
    // written earlier stays in the file.
    if (const faults::Fault kind = next(fd, "sync"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_fsync(fd);
}
int fdatasync(int fd) {
    REAL(fdatasync);
    if (const faults::Fault kind = next(fd, "sync"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_fdatasync(fd);
}
int ftruncate(int fd, off_t length) {
    REAL(ftruncate);
    if (const faults::Fault kind = next(fd, "truncate"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_ftruncate(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    REAL(ftruncate64);
    if (const faults::Fault kind = next(fd, "truncate"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_ftruncate64(fd, length);
}
int posix_fallocate(int fd, off_t offset, off_t length) {
    REAL(posix_fallocate);
    // This function returns its error number and does not report through errno, unlike its
    // neighbours.
    if (const faults::Fault kind = next(fd, "allocate"); kind != faults::Fault::None)
        return failure(kind);
    return real_posix_fallocate(fd, offset, length);
}
int posix_fallocate64(int fd, off64_t offset, off64_t length) {
    REAL(posix_fallocate64);
    if (const faults::Fault kind = next(fd, "allocate"); kind != faults::Fault::None)
        return failure(kind);
    return real_posix_fallocate64(fd, offset, length);
}

// Copies between files (QFile::copy tries these first).
ssize_t sendfile(int out, int in, off_t *offset, size_t count) {
    REAL(sendfile);
    // Only the descriptor written to decides. Reading from the counted folder into another place
    // is no operation, and a torn copy copies nothing.
    if (const faults::Fault kind = next(out, "copy"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_sendfile(out, in, offset, count);
}
ssize_t sendfile64(int out, int in, off64_t *offset, size_t count) {
    REAL(sendfile64);
    if (const faults::Fault kind = next(out, "copy"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_sendfile64(out, in, offset, count);
}
ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t count, unsigned flags) {
    REAL(copy_file_range);
    // The input comes first in this call, the reverse of sendfile(), so the third argument is the
    // one checked.
    if (const faults::Fault kind = next(out, "copy"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_copy_file_range(in, inOffset, out, outOffset, count, flags);
}

// Names: a full disk can refuse a new directory entry.
int rename(const char *from, const char *to) {
    REAL(rename);
    // Judged by the new name alone: a move out of the folder is not counted, a move into it is. On
    // a fault both names stay as they were.
    if (const faults::Fault kind = nextForPath(AT_FDCWD, to, "rename"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_rename(from, to);
}
int renameat(int fromDir, const char *from, int toDir, const char *to) {
    REAL(renameat);
    // A relative target belongs to toDir, so that descriptor is the one resolved.
    if (const faults::Fault kind = nextForPath(toDir, to, "rename"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_renameat(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
    REAL(renameat2);
    if (const faults::Fault kind = nextForPath(toDir, to, "rename"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_renameat2(fromDir, from, toDir, to, flags);
}
int link(const char *from, const char *to) {
    REAL(link);
    if (const faults::Fault kind = nextForPath(AT_FDCWD, to, "link"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_link(from, to);
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) {
    REAL(linkat);
    if (const faults::Fault kind = nextForPath(toDir, to, "link"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_linkat(fromDir, from, toDir, to, flags);
}
// A folder that is there already is refused as such (EEXIST), full disk or not.
bool exists(int dirfd, const char *path) {
    // Follows links, as flags are 0. A name whose status cannot be read counts as absent and goes
    // on to be counted.
    struct stat st;
    return fstatat(dirfd, path, &st, 0) == 0;
}

int mkdir(const char *path, mode_t mode) {
    REAL(mkdir);
    // An existing name takes no operation number, so making a path whose upper folders exist
    // counts just the new ones.
    if (exists(AT_FDCWD, path))
        return real_mkdir(path, mode);
    if (const faults::Fault kind = nextForPath(AT_FDCWD, path, "mkdir"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_mkdir(path, mode);
}
int mkdirat(int dirfd, const char *path, mode_t mode) {
    REAL(mkdirat);
    // The same order as in mkdir(), with the name taken relative to dirfd in both tests.
    if (exists(dirfd, path))
        return real_mkdirat(dirfd, path, mode);
    if (const faults::Fault kind = nextForPath(dirfd, path, "mkdir"); kind != faults::Fault::None) {
        errno = failure(kind);
        return -1;
    }
    return real_mkdirat(dirfd, path, mode);
}

} // extern "C"
