#pragma once
// The game's key-value preferences: typed values in an SQLite file in the data folder. Every
// write is in the file when the call returns, so a crash or a kill of the game loses nothing,
// and an unreadable file never stops the game. When the disk refuses a write (full, locked), the
// latest values stay in memory, reads answer from them, and they are written again once the disk
// takes them.
//
// The file's log is synced to the device (for power loss) before a write returns when the last
// sync is older than Options::syncInterval, and otherwise by a thread of the store's own once the
// interval is up: a burst of writes, a diamond a move, shares one sync instead of paying one each.
//
// The store holds its data folder for as long as it is open (an advisory lock on the folder), so
// it knows that no other copy of the game writes the file: it answers reads from the values it
// keeps and skips writing a value the file already has. A store that finds the folder held by
// another copy reads the file on every use and keeps its own writes waiting in memory, as for
// a disk that refuses them, until the folder is free.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
  public:
    static constexpr const char* kFileName = "prefs.db";
    // The most the file's write-ahead log holds: once it is nearly this full it is folded into
    // the file and then reused from its start. It goes beyond only with a commit of more than
    // four pages, or while another connection keeps it from restarting (a read in progress),
    // and is then cut back to this size when it restarts. A full disk so holds at most this
    // much of ours in the log, and a checkpoint returns it.
    static constexpr int kLogLimitBytes = 256 * 1024;

    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    // One stored key with its value; only the field of its kind is meaningful.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int64_t intValue = 0;
        double floatValue = 0;
        std::string stringValue;
    };

    struct Options {
        // Long enough to ride out another process checkpointing, short enough not to hang a
        // frame. Tests that hold a lock on purpose shorten it.
        int busyTimeoutMs = 2000;
        // How often retryPending() tries again while writes fail; a write always tries.
        std::chrono::milliseconds retryInterval{5000};
        // The SQLite VFS the file is opened through; null for the system's (tests put one in
        // between that plays a full disk).
        const char* vfs = nullptr;
        // Longest a write waits in the system's cache for its sync to the device.
        std::chrono::milliseconds syncInterval{1000};
        // Reads are answered from memory and do not need the file; they look for damage to it
        // (so the values of the run go to a fresh store in time) at most this often. Writes
        // always look.
        std::chrono::milliseconds readCheckInterval{250};
    };

    // Opens (or creates) folder/prefs.db. A file that is not a usable store is moved aside as
    // prefs.db.corrupt-<time> and a fresh one started; if even that fails the values live in
    // memory for this run. Problems are logged, never thrown.
    explicit PrefStore(std::filesystem::path folder);
    PrefStore(std::filesystem::path folder, const Options& options);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Missing keys, and keys that hold another type, give the default.
    int getInt(std::string_view key, int def = 0);
    float getFloat(std::string_view key, float def = 0);
    std::string getString(std::string_view key, std::string_view def = "");

    // Durable once they return, unless saving is failing(): then the value is kept in memory
    // and written with the next write that gets through. Failures are logged, never thrown.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool has(std::string_view key);
    void remove(std::string_view key);
    void clear();
    // Every readable key, in key order (for dumps and diagnostics; not for per-frame use).
    std::vector<Entry> entries();

    std::filesystem::path file() const { return file_; }
    // False when the store fell back to memory because its file could not be used.
    bool persistent() const { return persistent_.load(); }

    // True while the latest values cannot be written: they wait in memory. Always true for a
    // store that fell back to memory.
    bool failing() const { return failing_.load() || !persistent_.load(); }
    // Changes whenever failing() does, and never takes the same value twice in a process, so a
    // watcher can tell one spell of failures from the next.
    std::uint64_t statusStamp() const { return statusStamp_.load(); }
    // Writes the values waiting in memory, at most once per retry interval; cheap when nothing
    // waits, so it may be called every frame.
    void retryPending();

    // The process-wide store the game reads through. current() opens the one in the data
    // folder on first use. References stay valid until the next open() or close().
    static PrefStore& open(std::filesystem::path folder);
    static PrefStore& open(std::filesystem::path folder, const Options& options);
    static PrefStore& current();
    static void close();

  private:
    enum class OpenResult { Ok, Corrupt, Failed };

    struct Stored {
        Kind kind = Kind::Int;
        std::int64_t i = 0;
        double f = 0;
        std::string s;
        // The same to the bit (a float 0 and -0 are not, a NaN is itself).
        bool sameAs(const Stored& o) const;
    };
    using Values = std::map<std::string, Stored, std::less<>>;

    OpenResult openFile(std::string& why);
    bool prepareSchema(std::string& why);
    void openMemory();
    void closeDb();
    void loadValues();
    // Renames the file and its siblings while the connection is still open: closing first would
    // let SQLite checkpoint into, or delete, the evidence.
    bool moveAside(const std::string& why);
    // A store that went bad under us (an error code from a statement, or a header that no
    // longer reads as a store) is moved aside, and the values of this run are written to a
    // fresh one. Returns true when that happened.
    bool recoverFrom(int rc, const std::string& why);
    bool recoverIfDamaged();
    // recoverIfDamaged for a read, when the last read's look is older than readCheckInterval.
    void recoverIfDamagedOnRead();
    // Whether the file's header still reads as the store this connection opened: SQLite keeps
    // its pages cached, so it would not notice on its own.
    bool headerDamaged(std::string& why);
    // Folds the log into the file and gives its space back to the disk.
    void truncateLog();

    bool isPending(std::string_view key) const;
    void markPending(std::string_view key);
    // Writes every pending change in one transaction. what and key name the change that asked,
    // for the log line.
    bool flush(std::string_view what, std::string_view key);
    int writePending(std::string& message);
    void noteFailure(int rc, const std::string& message, std::string_view what,
                     std::string_view key);
    void noteSuccess(std::size_t written);
    void setFailing(bool failing);
    // After a commit: syncs the log now when the last sync is older than the interval, else
    // leaves it to the syncer thread for when the interval is up. syncerWaits: the log held
    // unsynced commits before this one, so the syncer already waits for them. False when a sync
    // failed.
    bool syncWhenDue(bool syncerWaits);
    // Syncs the log to the device. A failure puts every value back among the pending writes,
    // since the system may have dropped the pages it could not write, and is noted like a
    // failed write.
    bool syncLog();
    void syncerLoop();

    std::optional<Stored> lookup(std::string_view key, Kind wanted);
    void write(std::string_view key, Stored value);
    // Whether the folder is ours (taking it now when it has come free); see the top.
    bool holdFolder();
    // Whether the values this store keeps are the file's: it holds the folder, and has no
    // changes waiting.
    bool keepsTheFile(std::string_view key) const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    Options options_;
    std::atomic<bool> persistent_{false};
    int pageSize_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    // The connection's main file, which headerDamaged() reads; looked up on first use, and
    // forgotten when the connection closes.
    sqlite3_file* mainFile_ = nullptr;

    // The latest value of every key, whether or not the disk has it yet.
    Values values_;
    // Keys whose row in the file holds a value that does not read as its kind.
    std::set<std::string, std::less<>> unreadable_;
    // The data folder, locked while this store is open; -1 when another copy holds it.
    int folderLock_ = -1;
    // Another copy held the folder when this store last tried; it may have written the file.
    bool heldElsewhere_ = false;
    // The folder cannot be locked at all (a file system without locks).
    bool folderLockless_ = false;
    // Keys whose latest value (or removal) is not on disk yet; a pending clear goes first.
    std::set<std::string, std::less<>> pending_;
    // A node of pending_ kept from the last commit for the next change: the game changes one
    // key at a time, and so a write allocates nothing to mark it.
    std::set<std::string, std::less<>>::node_type spare_;
    bool pendingClear_ = false;
    bool recovering_ = false;
    // Set for the rest of the run once the disk refused a write for want of space.
    bool shortOfSpace_ = false;
    std::atomic<bool> failing_{false};
    std::atomic<std::uint64_t> statusStamp_{0};
    std::uint64_t failedAttempts_ = 0;
    std::chrono::steady_clock::time_point lastAttempt_{};
    // The log holds commits the device may not have yet.
    bool unsynced_ = false;
    std::chrono::steady_clock::time_point lastSync_{};
    std::chrono::steady_clock::time_point lastReadCheck_{};
    bool readChecked_ = false;
    std::mutex mutex_;
    // Started by the first commit whose sync waits; stopped by the destructor.
    std::thread syncer_;
    std::condition_variable syncDue_;
    bool stopping_ = false;
};

}  // namespace engine
