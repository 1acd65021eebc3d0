/*
 * Puts a thin layer between SQLite and its default VFS that forwards the calls but can refuse
 * writes and syncs on demand. xOpen places the system's file object behind a File, and the file
 * methods reach it through real(). xWrite charges a file's growth against a shared budget, while
 * xTruncate and xDelete pay bytes back through giveBack. The tests turn the switches through the
 * FullDiskVfs functions, which share one set of process-wide variables with the file methods.
 * install() has to run before a database is opened under kName.
 */
#include "engine/prefs/FullDiskVfs.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace enginetest {
namespace {

// Guards the switches and counters below, as SQLite may call in from several threads. gReal, gVfs
// and gMethods are filled once in install() and are read without it.
std::mutex gMutex;
bool gLimited = false;
// Whether freed bytes come back to us, or someone else takes them.
bool gGetsFreedBack = true;
// Counts while gLimited is set; xWrite takes growth off it and giveBack adds to it.
long long gFree = 0;
int gRefused = 0;
bool gSyncsRefused = false;
int gLogSyncs = 0;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// Our file wraps the system VFS's file, which lives right behind it in the same allocation.
struct File {
    // Has to stay the first member: SQLite passes a pointer to it, and the casts to File* rely on
    // both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    // A write-ahead log, whose syncs are counted.
    bool log;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}
// Takes gMutex itself, so a caller must not hold it. Zero or negative amounts, as from a
// truncation that does not shorten the file, change nothing.
void giveBack(long long bytes) {
    std::lock_guard lock(gMutex);
    if (gLimited && gGetsFreedBack && bytes > 0) {
        gFree += bytes;
    }
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    int rc = real(f)->pMethods->xFileSize(real(f), &size);
    if (rc != SQLITE_OK) {
        return rc;
    }
    {
        std::lock_guard lock(gMutex);
        // Only bytes past the present end cost space. In a file of 4096 bytes, 1024 bytes at
        // offset 4096 grow it by 1024, while the same write at offset 0 gives -3072 and is free.
        long long growth = offset + amount - size;
        if (gLimited && growth > 0) {
            // A write is refused whole and takes nothing from the budget: with 1000 bytes free, a
            // growth of 1024 fails and leaves the 1000 for a smaller write.
            if (growth > gFree) {
                ++gRefused;
                return SQLITE_FULL;
            }
            gFree -= growth;
        }
    }
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 before = 0;
    // The old size has to be read before the cut, or there is nothing to tell how much was freed.
    real(f)->pMethods->xFileSize(real(f), &before);
    int rc = real(f)->pMethods->xTruncate(real(f), size);
    if (rc == SQLITE_OK) {
        giveBack(before - size);
    }
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    {
        // The lock ends with this block, so a slow sync on the device does not hold up other
        // threads. A refused sync returns before the count.
        std::lock_guard lock(gMutex);
        if (gSyncsRefused) {
            return SQLITE_IOERR_FSYNC;
        }
        if (reinterpret_cast<File*>(f)->log) {
            ++gLogSyncs;
        }
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared memory and its locks are the system's own, so a connection opened through the default
// VFS works with the same log index as one opened through this VFS.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The memory just past File belongs to the system's file object; szOsFile in install() makes
    // SQLite allocate enough for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set.
    file->base.pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}

// The rest of the VFS is the system's, called with its own object (it keeps state there).
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    std::error_code ec;
    // The size must be asked while the file still exists. The error_code form does not throw on a
    // missing file, which would otherwise unwind through SQLite's C code, and then nothing is
    // given back.
    auto size = std::filesystem::file_size(name, ec);
    int rc = gReal->xDelete(gReal, name, syncDir);
    if (rc == SQLITE_OK && !ec) {
        giveBack(static_cast<long long>(size));
    }
    return rc;
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return gReal->xDlOpen(gReal, name);
}
void xDlError(sqlite3_vfs*, int size, char* out) {
    gReal->xDlError(gReal, size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return gReal->xDlSym(gReal, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    gReal->xDlClose(gReal, handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return gReal->xRandomness(gReal, size, out);
}
int xSleep(sqlite3_vfs*, int micros) {
    return gReal->xSleep(gReal, micros);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return gReal->xGetLastError(gReal, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReal->xCurrentTimeInt64(gReal, out);
}

}  // namespace

void FullDiskVfs::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A null name finds the default VFS. This comes first because the sizes set below are
        // taken from it.
        gReal = sqlite3_vfs_find(nullptr);
        // Version 3 of the method table is the one that includes xFetch and xUnfetch. The entries
        // are matched by position, so their order must follow SQLite's struct.
        gMethods = sqlite3_io_methods{3,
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
        gVfs = sqlite3_vfs{};
        // Version 2 is what makes SQLite look at xCurrentTimeInt64; the system call hooks of
        // version 3 stay null.
        gVfs.iVersion = 2;
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        gVfs.mxPathname = gReal->mxPathname;
        gVfs.zName = kName;
        gVfs.xOpen = xOpen;
        gVfs.xDelete = xDelete;
        gVfs.xAccess = xAccess;
        gVfs.xFullPathname = xFullPathname;
        gVfs.xDlOpen = xDlOpen;
        gVfs.xDlError = xDlError;
        gVfs.xDlSym = xDlSym;
        gVfs.xDlClose = xDlClose;
        gVfs.xRandomness = xRandomness;
        gVfs.xSleep = xSleep;
        gVfs.xCurrentTime = xCurrentTime;
        gVfs.xGetLastError = xGetLastError;
        gVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // SQLite keeps the pointer, which is why gVfs has static storage.
        sqlite3_vfs_register(&gVfs, 0);
    });
}

// Starts afresh: it also clears the refusal count and undoes an earlier fill(), so freed bytes
// count again.
void FullDiskVfs::limitFreeSpace(long long bytes) {
    std::lock_guard lock(gMutex);
    gLimited = true;
    gGetsFreedBack = true;
    gFree = bytes;
    gRefused = 0;
}

void FullDiskVfs::fill() {
    // Called before the lock is taken, because it locks the same non-recursive mutex.
    limitFreeSpace(0);
    std::lock_guard lock(gMutex);
    gGetsFreedBack = false;
}

void FullDiskVfs::freeSpace() {
    std::lock_guard lock(gMutex);
    // The refusal count stays, so a test can still read it once the space is back.
    gLimited = false;
}

int FullDiskVfs::refusedWrites() {
    std::lock_guard lock(gMutex);
    return gRefused;
}

void FullDiskVfs::refuseSyncs(bool refuse) {
    // Separate from the space limit: freeSpace() does not lift it, so a test that uses both has to
    // reset both.
    std::lock_guard lock(gMutex);
    gSyncsRefused = refuse;
}

int FullDiskVfs::logSyncs() {
    std::lock_guard lock(gMutex);
    return gLogSyncs;
}

}  // namespace enginetest
