#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The kind is stored beside the value so a float written as 3 does not read back as an int.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// A new store gets pages of 1 KiB instead of SQLite's 4 KiB: a write changes one page, and the
// log carries, checksums and later copies back the whole of it, so small pages make every write
// cheaper and let the bounded log hold four times the writes between checkpoints (each of which
// costs three device syncs). Our rows are a few dozen bytes. A file made with another size keeps
// it: a store in WAL mode cannot change it.
constexpr int kNewPageSizeBytes = 1024;
// The size of a WAL file's header, and what each page in it carries beside the page.
constexpr int kLogHeaderBytes = 32;
constexpr int kLogFrameHeaderBytes = 24;
// SQLite folds the log in after the commit that takes it to the checkpoint size, so that commit
// may end past it: this many pages of room keep commits of up to four pages within the limit.
constexpr int kLogSparePages = 3;

// The process-wide sequence behind statusStamp().
std::atomic<std::uint64_t> gStatusSequence{0};

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isDiskProblem(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

void bindText(sqlite3_stmt* st, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not an empty text.
    sqlite3_bind_text64(st, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

const char* kindName(int kind) {
    switch (kind) {
        case 1:
            return "an int";
        case 2:
            return "a float";
        case 3:
            return "a string";
        default:
            return "an unknown type";
    }
}

// Reads the kind in column col and the value in col + 1 of the current row; false when the
// value does not hold what its kind says.
bool readValue(sqlite3_stmt* st, int col, int& kind, std::int64_t& i, double& f, std::string& s) {
    kind = sqlite3_column_int(st, col);
    int storage = sqlite3_column_type(st, col + 1);
    switch (kind) {
        case static_cast<int>(PrefStore::Kind::Int):
            i = sqlite3_column_int64(st, col + 1);
            return storage == SQLITE_INTEGER;
        case static_cast<int>(PrefStore::Kind::Float):
            // SQLite keeps a NaN as NULL.
            f = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                       : sqlite3_column_double(st, col + 1);
            return storage == SQLITE_FLOAT || storage == SQLITE_NULL;
        case static_cast<int>(PrefStore::Kind::String): {
            const unsigned char* text = sqlite3_column_text(st, col + 1);
            s.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(st, col + 1)));
            return storage == SQLITE_TEXT;
        }
        default:
            return false;
    }
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    return std::string(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
}

// Runs one statement to completion; first receives the first column of the first row.
int exec(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && first->empty()) {
            *first = columnText(st, 0);
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Steps a statement that returns no rows and makes it ready for the next use; message gets
// SQLite's words for a failure.
int step(sqlite3* db, sqlite3_stmt* st, std::string& message) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        message = sqlite3_errmsg(db);
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::mutex gCurrentMutex;
std::unique_ptr<PrefStore> gCurrent;
// What gCurrent holds, for the readers that ask every frame or every sound: the lock only
// guards making, replacing and dropping the store.
std::atomic<PrefStore*> gCurrentStore{nullptr};

}  // namespace

PrefStore::PrefStore(fs::path folder) : PrefStore(std::move(folder), Options()) {}

PrefStore::PrefStore(fs::path folder, const Options& options)
    : folder_(std::move(folder)), file_(folder_ / kFileName), options_(options) {
    std::string why;
    OpenResult result = openFile(why);
    if (result == OpenResult::Corrupt) {
        bool moved = moveAside(why);
        closeDb();
        result = moved ? openFile(why) : OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        closeDb();
        Log::error(
            "Cannot use the preferences file {} ({}); preferences of this run stay in "
            "memory and will not be kept",
            file_.string(), why);
        openMemory();
        return;
    }
    persistent_ = true;
    if (!holdFolder()) {
        Log::info(
            "Another copy of the game holds the data folder {}: this one reads its preferences "
            "from the file and keeps its changes in memory until the folder is free",
            folder_.string());
    }
    loadValues();
}

PrefStore::~PrefStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    syncDue_.notify_all();
    if (syncer_.joinable()) {
        syncer_.join();
    }
    {
        std::lock_guard lock(mutex_);
        if (!pending_.empty() || pendingClear_) {
            flush("store preferences", {});
        }
        if (unsynced_) {
            syncLog();
        }
        if (!pending_.empty() || pendingClear_) {
            Log::error("Closing the preferences; changes that could not be saved: {}",
                       pending_.size() + (pendingClear_ ? 1 : 0));
        }
    }
    closeDb();
    if (folderLock_ >= 0) {
        // Closing is enough: unlocking would also free a copy of the descriptor a forked
        // child still holds.
        ::close(folderLock_);
    }
}

bool PrefStore::Stored::sameAs(const Stored& o) const {
    if (kind != o.kind) {
        return false;
    }
    switch (kind) {
        case Kind::Int:
            return i == o.i;
        case Kind::Float:
            return std::bit_cast<std::uint64_t>(f) == std::bit_cast<std::uint64_t>(o.f);
        case Kind::String:
            return s == o.s;
    }
    return false;
}

bool PrefStore::holdFolder() {
    if (folderLock_ >= 0 || folderLockless_) {
        return folderLock_ >= 0;
    }
    int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (error == EWOULDBLOCK) {
            heldElsewhere_ = true;
        } else {
            // A folder that cannot be locked (a file system without locks): the store reads
            // and writes the file every time, which is right however many copies share it.
            folderLockless_ = true;
        }
        return false;
    }
    folderLock_ = fd;
    if (heldElsewhere_) {
        // Until now another copy may have written the file: what it holds is the truth for
        // every key but the ones changed here since.
        heldElsewhere_ = false;
        Values changed;
        for (const std::string& key : pending_) {
            if (auto it = values_.find(key); it != values_.end()) {
                changed.insert(*it);
            }
        }
        values_.clear();
        unreadable_.clear();
        if (!pendingClear_) {
            loadValues();
            for (const std::string& key : pending_) {
                values_.erase(key);
                unreadable_.erase(key);
            }
        }
        values_.merge(changed);
    }
    return true;
}

bool PrefStore::keepsTheFile(std::string_view key) const {
    return folderLock_ >= 0 && persistent_ && !isPending(key);
}

PrefStore::OpenResult PrefStore::openFile(std::string& why) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        why = "cannot create its folder: " + ec.message();
        return OpenResult::Failed;
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             options_.vfs);
    auto failed = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, failing_ ? 0 : options_.busyTimeoutMs);

    // Validate before changing anything, so a file that goes aside is kept as it was found.
    // The first statement reads the header: garbage shows up here.
    std::string check;
    if ((rc = exec(db_, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) {
        return failed(rc);
    }
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return OpenResult::Corrupt;
    }
    // Takes effect only on a file that has no pages yet.
    std::string pageSizeSql = "PRAGMA page_size=" + std::to_string(kNewPageSizeBytes);
    if ((rc = exec(db_, pageSizeSql.c_str())) != SQLITE_OK) {
        return failed(rc);
    }
    if (!prepareSchema(why)) {
        // Anything but a plain I/O problem here means the file holds something that is not
        // our table: unusable, so it goes aside like garbage would.
        int primary = sqlite3_errcode(db_) & 0xff;
        bool io = primary == SQLITE_IOERR || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                  primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_NOMEM ||
                  primary == SQLITE_CANTOPEN;
        return io ? OpenResult::Failed : OpenResult::Corrupt;
    }
    std::string mode;
    if ((rc = exec(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        return failed(rc);
    }
    if (mode != "wal") {
        why = "cannot switch to write-ahead logging (journal mode is " + mode + ")";
        return OpenResult::Failed;
    }
    // NORMAL leaves syncing the log to us (syncWhenDue), and still syncs it before every
    // checkpoint, so the file is never left half written.
    if ((rc = exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
        return failed(rc);
    }
    // The log is folded into the file when it nears kLogLimitBytes and then reused in place
    // from its start: SQLite cuts it back to the limit only after a commit took it further, so
    // the steady round of writes does not truncate and regrow it every time.
    std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes);
    std::string pageSize;
    if ((rc = exec(db_, "PRAGMA page_size", &pageSize)) != SQLITE_OK) {
        return failed(rc);
    }
    pageSize_ = std::atoi(pageSize.c_str());
    int checkpointPages = std::max(
        1, (kLogLimitBytes - kLogHeaderBytes) / (pageSize_ + kLogFrameHeaderBytes) - kLogSparePages);
    if ((rc = sqlite3_wal_autocheckpoint(db_, checkpointPages)) != SQLITE_OK ||
        (rc = exec(db_, limit.c_str())) != SQLITE_OK) {
        return failed(rc);
    }
    // A log an earlier run left behind is folded in now, and the file gets its header on disk
    // for headerDamaged() to compare.
    truncateLog();
    return OpenResult::Ok;
}

bool PrefStore::prepareSchema(std::string& why) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        // The row is all key, kind and value, so replacing it is the cheapest way to set it.
        {&put_, "REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    };
    if (exec(db_, kSchema) != SQLITE_OK) {
        why = std::string("unusable schema: ") + sqlite3_errmsg(db_);
        return false;
    }
    for (const Statement& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) !=
            SQLITE_OK) {
            why = std::string("unusable schema: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void PrefStore::openMemory() {
    persistent_ = false;
    statusStamp_ = ++gStatusSequence;
    std::string why;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepareSchema(why)) {
        // Without even that the values of this run are only in values_.
        Log::error("Cannot start an in-memory preference store: {}",
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        closeDb();
    }
}

void PrefStore::closeDb() {
    for (sqlite3_stmt** st : {&get_, &put_, &has_, &remove_, &clear_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    mainFile_ = nullptr;
}

void PrefStore::loadValues() {
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) !=
                    SQLITE_OK) {
        return;
    }
    // Unreadable rows stay out: reading them gives the default, and says why, from the file.
    while (sqlite3_step(st) == SQLITE_ROW) {
        Stored v;
        int kind = 0;
        if (readValue(st, 1, kind, v.i, v.f, v.s)) {
            v.kind = static_cast<Kind>(kind);
            values_.emplace(columnText(st, 0), std::move(v));
        } else {
            unreadable_.insert(columnText(st, 0));
        }
    }
    sqlite3_finalize(st);
}

bool PrefStore::moveAside(const std::string& why) {
    std::string dest = file_.string() + ".corrupt-" + timestamp();
    std::error_code ec;
    for (int n = 2; fs::exists(dest, ec); ++n) {
        dest = file_.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    }
    fs::rename(file_, dest, ec);
    if (ec) {
        Log::error("Preferences file {} cannot be read ({}) nor moved aside to {}: {}",
                   file_.string(), why, dest, ec.message());
        return false;
    }
    // A leftover log or index from the old file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path sibling = file_.string() + suffix;
        if (fs::exists(sibling, ec)) {
            fs::rename(sibling, dest + suffix, ec);
            if (ec) {
                fs::remove(sibling, ec);
            }
        }
    }
    Log::warn("Preferences file {} cannot be read ({}); moved it to {} and started a fresh store",
              file_.string(), why, dest);
    return true;
}

bool PrefStore::recoverFrom(int rc, const std::string& why) {
    if (!persistent_ || recovering_ || !isCorruption(rc)) {
        return false;
    }
    recovering_ = true;
    bool moved = moveAside(why);
    closeDb();
    std::string openWhy = why;
    OpenResult result = moved ? openFile(openWhy) : OpenResult::Failed;
    if (result != OpenResult::Ok) {
        closeDb();
        Log::error("Cannot restart the preferences file {} ({}); keeping preferences in memory",
                   file_.string(), openWhy);
        openMemory();
    }
    // The fresh store gets everything this run knows, not only what was waiting.
    unreadable_.clear();
    pending_.clear();
    pendingClear_ = false;
    for (const auto& [key, value] : values_) {
        pending_.insert(key);
    }
    bool written = flush("write the preferences of this run to the fresh store", {});
    if (written) {
        Log::warn(
            "Preferences file {} went bad while the game ran; the {} values of this run "
            "are in the fresh store",
            file_.string(), values_.size());
    } else {
        Log::warn(
            "Preferences file {} went bad while the game ran; the {} values of this run "
            "wait in memory",
            file_.string(), values_.size());
    }
    recovering_ = false;
    return true;
}

bool PrefStore::recoverIfDamaged() {
    std::string why;
    return !recovering_ && headerDamaged(why) && recoverFrom(SQLITE_NOTADB, why);
}

void PrefStore::recoverIfDamagedOnRead() {
    // A sound asks for the sound setting every time it plays: one look at the file per ask
    // would be most of what reading costs.
    auto now = std::chrono::steady_clock::now();
    if (readChecked_ && now - lastReadCheck_ < options_.readCheckInterval) {
        return;
    }
    readChecked_ = true;
    lastReadCheck_ = now;
    recoverIfDamaged();
}

bool PrefStore::headerDamaged(std::string& why) {
    if (!persistent_ || !db_) {
        return false;
    }
    if (!mainFile_ &&
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &mainFile_) != SQLITE_OK) {
        mainFile_ = nullptr;
    }
    sqlite3_file* f = mainFile_;
    if (!f || !f->pMethods) {
        return false;
    }
    // This runs before every use, so it reads first and asks for the size only when the read
    // falls short.
    unsigned char header[100];
    if (f->pMethods->xRead(f, header, sizeof header, 0) != SQLITE_OK) {
        sqlite3_int64 size = 0;
        if (f->pMethods->xFileSize(f, &size) != SQLITE_OK || size == 0) {
            // Nothing checkpointed yet: the header lives in the log.
            return false;
        }
        why = "its header cannot be read";
        return true;
    }
    if (std::memcmp(header, "SQLite format 3", 16) != 0) {
        why = "its header was overwritten";
        return true;
    }
    int pageSize = header[16] << 8 | header[17];
    if ((pageSize == 1 ? 65536 : pageSize) != pageSize_) {
        why = "its header names another page size";
        return true;
    }
    return false;
}

void PrefStore::truncateLog() {
    if (db_ && persistent_) {
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

bool PrefStore::isPending(std::string_view key) const {
    return pendingClear_ || pending_.find(key) != pending_.end();
}

void PrefStore::markPending(std::string_view key) {
    if (pending_.find(key) != pending_.end()) {
        return;
    }
    if (spare_.empty()) {
        pending_.emplace(key);
    } else {
        spare_.value().assign(key);
        pending_.insert(std::move(spare_));
    }
}

bool PrefStore::flush(std::string_view what, std::string_view key) {
    if (recoverIfDamaged()) {
        return !failing_;
    }
    if (pending_.empty() && !pendingClear_) {
        return true;
    }
    if (!db_) {
        // Not even a store in memory: values_ is all there is.
        pending_.clear();
        pendingClear_ = false;
        return true;
    }
    lastAttempt_ = std::chrono::steady_clock::now();
    std::string message;
    if (persistent_ && !holdFolder() && !folderLockless_) {
        noteFailure(SQLITE_BUSY, "another copy of the game holds the data folder " + folder_.string(),
                    what, key);
        return false;
    }
    int rc = writePending(message);
    if (isDiskProblem(rc)) {
        // The log may hold the space this write needs: give it back and try once more. From
        // now on the log is given back after every write, or it would take that space again
        // and the next writes would fail in turn.
        truncateLog();
        if (!shortOfSpace_) {
            shortOfSpace_ = true;
            Log::warn(
                "The disk is short of space for the preferences ({}); their log is now "
                "folded into the file after every write",
                message);
        }
        rc = writePending(message);
    }
    if (rc != SQLITE_OK) {
        noteFailure(rc, message, what, key);
        return false;
    }
    std::size_t written = pending_.size() + (pendingClear_ ? 1 : 0);
    if (spare_.empty() && !pending_.empty()) {
        spare_ = pending_.extract(pending_.begin());
    }
    pending_.clear();
    pendingClear_ = false;
    bool syncerWaits = unsynced_;
    unsynced_ = true;
    if (!syncWhenDue(syncerWaits)) {
        return false;
    }
    if (shortOfSpace_) {
        truncateLog();
    }
    noteSuccess(written);
    return true;
}

bool PrefStore::syncWhenDue(bool syncerWaits) {
    // While writes fail, only a sync shows that the disk takes them again; a closing store has
    // no syncer left to wait for.
    if (failing_ || stopping_ ||
        std::chrono::steady_clock::now() - lastSync_ >= options_.syncInterval) {
        return syncLog();
    }
    if (!syncer_.joinable()) {
        syncer_ = std::thread([this] { syncerLoop(); });
    } else if (!syncerWaits) {
        // Asleep until there is something to sync; once woken it waits for the interval on
        // its own, so the writes of a burst do not each wake it.
        syncDue_.notify_one();
    }
    return true;
}

bool PrefStore::syncLog() {
    lastSync_ = std::chrono::steady_clock::now();
    sqlite3_file* log = nullptr;
    if (!db_ || !persistent_ ||
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods) {
        // No log open: whatever was committed went into the file through a checkpoint, which
        // syncs.
        unsynced_ = false;
        return true;
    }
    int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK) {
        unsynced_ = false;
        return true;
    }
    for (const auto& entry : values_) {
        markPending(entry.first);
    }
    noteFailure(rc, sqlite3_errstr(rc), "sync the preferences to the device", {});
    return false;
}

void PrefStore::syncerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!unsynced_) {
            syncDue_.wait(lock);
            continue;
        }
        auto due = lastSync_ + options_.syncInterval;
        if (std::chrono::steady_clock::now() < due) {
            syncDue_.wait_until(lock, due);
            continue;
        }
        syncLog();
    }
}

int PrefStore::writePending(std::string& message) {
    // The common case, one change while all is well, is one statement and one synced commit.
    bool single = !pendingClear_ && pending_.size() == 1;
    int rc = SQLITE_OK;
    if (!single && (rc = exec(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) {
        message = sqlite3_errmsg(db_);
        return rc;
    }
    if (pendingClear_) {
        rc = step(db_, clear_, message);
    }
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        auto value = values_.find(*it);
        if (value == values_.end()) {
            bindText(remove_, 1, *it);
            rc = step(db_, remove_, message);
            continue;
        }
        const Stored& v = value->second;
        bindText(put_, 1, *it);
        sqlite3_bind_int(put_, 2, static_cast<int>(v.kind));
        switch (v.kind) {
            case Kind::Int:
                sqlite3_bind_int64(put_, 3, v.i);
                break;
            case Kind::Float:
                sqlite3_bind_double(put_, 3, v.f);
                break;
            case Kind::String:
                bindText(put_, 3, v.s);
                break;
        }
        rc = step(db_, put_, message);
    }
    if (!single) {
        if (rc == SQLITE_OK && (rc = exec(db_, "COMMIT")) != SQLITE_OK) {
            message = sqlite3_errmsg(db_);
        }
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
            exec(db_, "ROLLBACK");
        }
    }
    return rc;
}

void PrefStore::noteFailure(int rc, const std::string& message, std::string_view what,
                            std::string_view key) {
    if (recoverFrom(rc, message)) {
        return;
    }
    ++failedAttempts_;
    if (!failing_) {
        // Once per spell of failures: a full disk would otherwise log every write of the run.
        std::string subject = key.empty() ? std::string(what) : fmt::format("{} \"{}\"", what, key);
        Log::error(
            "Cannot {}: {}; the latest values stay in memory and are written when the disk takes "
            "them again (until then further failures are not logged)",
            subject, message);
        setFailing(true);
    }
    if (isDiskProblem(rc)) {
        // Whatever the log holds beyond the file is given back, so the space a failed commit
        // took does not stay lost.
        truncateLog();
    }
}

void PrefStore::noteSuccess(std::size_t written) {
    if (!failing_) {
        return;
    }
    Log::info("Preferences are saved again: wrote {} waiting changes after {} failed attempts",
              written, failedAttempts_);
    failedAttempts_ = 0;
    setFailing(false);
    truncateLog();
}

void PrefStore::setFailing(bool failing) {
    failing_ = failing;
    // A lock another program keeps would otherwise hold up every write of the spell, and the
    // frame that makes it, for the whole timeout.
    if (db_) {
        sqlite3_busy_timeout(db_, failing ? 0 : options_.busyTimeoutMs);
    }
    statusStamp_ = ++gStatusSequence;
}

std::optional<PrefStore::Stored> PrefStore::lookup(std::string_view key, Kind wanted) {
    recoverIfDamagedOnRead();
    std::optional<Stored> found;
    if (keepsTheFile(key) && unreadable_.find(key) != unreadable_.end()) {
        Log::warn("Preference \"{}\" holds an unreadable value; using the default", key);
        return std::nullopt;
    }
    if (get_ && !isPending(key) && !keepsTheFile(key)) {
        bindText(get_, 1, key);
        int rc = sqlite3_step(get_);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(get_);
            return std::nullopt;
        }
        if (rc == SQLITE_ROW) {
            Stored out;
            int kind = 0;
            bool readable = readValue(get_, 0, kind, out.i, out.f, out.s);
            out.kind = static_cast<Kind>(kind);
            sqlite3_reset(get_);
            if (!readable) {
                Log::warn("Preference \"{}\" holds an unreadable value; using the default", key);
                return std::nullopt;
            }
            found = std::move(out);
        } else {
            std::string message = sqlite3_errmsg(db_);
            sqlite3_reset(get_);
            if (!recoverFrom(rc, message)) {
                Log::error("Cannot read preference \"{}\": {}; using its latest value", key,
                           message);
            }
        }
    }
    if (!found) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            return std::nullopt;
        }
        found = it->second;
    }
    if (found->kind != wanted) {
        Log::debug("Preference \"{}\" holds {}, not {}; using the default", key,
                   kindName(static_cast<int>(found->kind)), kindName(static_cast<int>(wanted)));
        return std::nullopt;
    }
    return found;
}

void PrefStore::write(std::string_view key, Stored value) {
    auto it = values_.find(key);
    if (it != values_.end() && keepsTheFile(key) && it->second.sameAs(value)) {
        // The file has it already, and so it is as durable as a write would make it; the file
        // is still checked as every write checks it.
        recoverIfDamaged();
        return;
    }
    if (auto bad = unreadable_.find(key); bad != unreadable_.end()) {
        unreadable_.erase(bad);
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    markPending(key);
    flush("store preference", key);
}

int PrefStore::getInt(std::string_view key, int def) {
    std::lock_guard lock(mutex_);
    std::optional<Stored> v = lookup(key, Kind::Int);
    if (!v) {
        return def;
    }
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) {
        Log::warn("Preference \"{}\" holds {}, out of range for an int; using the default", key,
                  v->i);
        return def;
    }
    return static_cast<int>(v->i);
}

float PrefStore::getFloat(std::string_view key, float def) {
    std::lock_guard lock(mutex_);
    std::optional<Stored> v = lookup(key, Kind::Float);
    return v ? static_cast<float>(v->f) : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) {
    std::lock_guard lock(mutex_);
    std::optional<Stored> v = lookup(key, Kind::String);
    return v ? std::move(v->s) : std::string(def);
}

void PrefStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    write(key, Stored{Kind::Int, value, 0, {}});
}

void PrefStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    write(key, Stored{Kind::Float, 0, value, {}});
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    write(key, Stored{Kind::String, 0, 0, std::string(value)});
}

bool PrefStore::has(std::string_view key) {
    std::lock_guard lock(mutex_);
    recoverIfDamagedOnRead();
    if (keepsTheFile(key)) {
        return values_.find(key) != values_.end() || unreadable_.find(key) != unreadable_.end();
    }
    if (has_ && !isPending(key)) {
        bindText(has_, 1, key);
        int rc = sqlite3_step(has_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            sqlite3_reset(has_);
            return rc == SQLITE_ROW;
        }
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(has_);
        if (!recoverFrom(rc, message)) {
            Log::error("Cannot look up preference \"{}\": {}; using its latest value", key,
                       message);
        }
    }
    return values_.find(key) != values_.end();
}

void PrefStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    auto bad = unreadable_.find(key);
    if (it == values_.end() && bad == unreadable_.end() && keepsTheFile(key)) {
        // Not in the file: nothing to take out.
        recoverIfDamaged();
        return;
    }
    if (it != values_.end()) {
        values_.erase(it);
    }
    if (bad != unreadable_.end()) {
        unreadable_.erase(bad);
    }
    markPending(key);
    flush("remove preference", key);
}

void PrefStore::clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
    unreadable_.clear();
    pending_.clear();
    pendingClear_ = true;
    flush("clear preferences", {});
}

std::vector<PrefStore::Entry> PrefStore::entries() {
    std::lock_guard lock(mutex_);
    recoverIfDamagedOnRead();
    std::vector<Entry> out;
    sqlite3_stmt* st = nullptr;
    if (db_ && pending_.empty() && !pendingClear_ &&
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st,
                           nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(st, 0);
            int kind = 0;
            bool readable = readValue(st, 1, kind, e.intValue, e.floatValue, e.stringValue);
            e.kind = static_cast<Kind>(kind);
            if (readable) {
                out.push_back(std::move(e));
            } else {
                Log::warn("Preference \"{}\" holds an unreadable value; left out of the list",
                          e.key);
            }
        }
        std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) {
            return out;
        }
        out.clear();
        if (!recoverFrom(rc, message)) {
            Log::error("Cannot list preferences: {}; listing their latest values", message);
        }
    }
    // Changes wait in memory, or the file cannot be listed: the latest values are the answer.
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        out.push_back(Entry{key, v.kind, v.i, v.f, v.s});
    }
    return out;
}

void PrefStore::retryPending() {
    if (!failing_) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (pending_.empty() && !pendingClear_) {
        return;
    }
    if (std::chrono::steady_clock::now() - lastAttempt_ < options_.retryInterval) {
        return;
    }
    flush("store preferences", {});
}

PrefStore& PrefStore::open(fs::path folder) {
    return open(std::move(folder), Options());
}

PrefStore& PrefStore::open(fs::path folder, const Options& options) {
    std::lock_guard lock(gCurrentMutex);
    // Close first: reopening the same file must not meet our own connection.
    gCurrentStore.store(nullptr, std::memory_order_release);
    gCurrent.reset();
    gCurrent = std::make_unique<PrefStore>(std::move(folder), options);
    gCurrentStore.store(gCurrent.get(), std::memory_order_release);
    return *gCurrent;
}

PrefStore& PrefStore::current() {
    if (PrefStore* store = gCurrentStore.load(std::memory_order_acquire)) {
        return *store;
    }
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) {
        gCurrent = std::make_unique<PrefStore>(DataDir::get());
        gCurrentStore.store(gCurrent.get(), std::memory_order_release);
    }
    return *gCurrent;
}

void PrefStore::close() {
    std::lock_guard lock(gCurrentMutex);
    gCurrentStore.store(nullptr, std::memory_order_release);
    gCurrent.reset();
}

}  // namespace engine
