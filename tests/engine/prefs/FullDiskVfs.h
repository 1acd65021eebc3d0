#pragma once
// An SQLite VFS over the system's one that can play a disk short of space. A write that would
// make a file longer than the free space allows fails the way the system's VFS reports ENOSPC
// (SQLITE_FULL); writes inside a file's present size, reads, truncation and deletion go through
// as usual. It can also play a device that fails every sync, and counts the syncs of the
// write-ahead logs.

namespace enginetest {

class FullDiskVfs {
  public:
    static constexpr const char* kName = "slotsort-full-disk";

    // Registers the VFS (once per process) without making it the default.
    static void install();
    // Leaves this many bytes free; truncating or deleting a file gives its bytes back.
    static void limitFreeSpace(long long bytes);
    // No byte free, and what truncation frees is taken by someone else at once: the disk stays
    // full until freeSpace().
    static void fill();
    static void freeSpace();
    // Writes refused since the last limit.
    static int refusedWrites();
    // Every sync fails as the system's VFS reports an fsync error, until refuseSyncs(false).
    static void refuseSyncs(bool refuse);
    // Syncs of write-ahead logs that went through, since the VFS was installed.
    static int logSyncs();
};

}  // namespace enginetest
