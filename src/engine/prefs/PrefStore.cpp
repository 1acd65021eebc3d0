#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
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

// Long enough to ride out another process checkpointing, short enough not to hang a frame.
constexpr int kBusyTimeoutMs = 2000;

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

// Runs one statement to completion; first receives the first column of the first row.
int exec(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && first->empty()) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::mutex gCurrentMutex;
std::unique_ptr<PrefStore> gCurrent;

}  // namespace

PrefStore::PrefStore(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {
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
}

PrefStore::~PrefStore() {
    closeDb();
}

PrefStore::OpenResult PrefStore::openFile(std::string& why) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        why = "cannot create its folder: " + ec.message();
        return OpenResult::Failed;
    }
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto failed = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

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
    // FULL syncs the log on every commit: a write survives a crash or power loss once it
    // returns.
    if ((rc = exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
        return failed(rc);
    }
    return OpenResult::Ok;
}

bool PrefStore::prepareSchema(std::string& why) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&put_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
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
    std::string why;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepareSchema(why)) {
        // Without even memory the getters fall back to defaults and writes are dropped.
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

bool PrefStore::recoverFrom(int rc) {
    if (!persistent_ || !isCorruption(rc)) {
        return false;
    }
    std::string why = sqlite3_errstr(rc);
    bool moved = moveAside(why);
    closeDb();
    OpenResult result = moved ? openFile(why) : OpenResult::Failed;
    if (result != OpenResult::Ok) {
        closeDb();
        Log::error("Cannot restart the preferences file {} ({}); keeping preferences in memory",
                   file_.string(), why);
        openMemory();
    }
    return true;
}

std::optional<PrefStore::Stored> PrefStore::lookup(std::string_view key, Kind wanted) {
    for (int attempt = 0; attempt < 2 && get_; ++attempt) {
        bindText(get_, 1, key);
        int rc = sqlite3_step(get_);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(get_);
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) {
            Log::error("Cannot read preference \"{}\": {}", key, sqlite3_errmsg(db_));
            sqlite3_reset(get_);
            if (attempt == 0 && recoverFrom(rc)) {
                continue;
            }
            return std::nullopt;
        }
        int kind = sqlite3_column_int(get_, 0);
        int storage = sqlite3_column_type(get_, 1);
        Stored out;
        out.kind = static_cast<Kind>(kind);
        bool readable = true;
        switch (kind) {
            case static_cast<int>(Kind::Int):
                readable = storage == SQLITE_INTEGER;
                out.i = sqlite3_column_int64(get_, 1);
                break;
            case static_cast<int>(Kind::Float):
                // SQLite keeps a NaN as NULL.
                readable = storage == SQLITE_FLOAT || storage == SQLITE_NULL;
                out.f = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                               : sqlite3_column_double(get_, 1);
                break;
            case static_cast<int>(Kind::String): {
                readable = storage == SQLITE_TEXT;
                const unsigned char* text = sqlite3_column_text(get_, 1);
                out.s.assign(text ? reinterpret_cast<const char*>(text) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
                break;
            }
            default:
                readable = false;
        }
        sqlite3_reset(get_);
        if (!readable) {
            Log::warn("Preference \"{}\" holds an unreadable value; using the default", key);
            return std::nullopt;
        }
        if (out.kind != wanted) {
            Log::debug("Preference \"{}\" holds {}, not {}; using the default", key, kindName(kind),
                       kindName(static_cast<int>(wanted)));
            return std::nullopt;
        }
        return out;
    }
    return std::nullopt;
}

void PrefStore::write(std::string_view key, Kind kind, std::int64_t i, double f,
                      std::string_view s) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!put_) {
            Log::error("Cannot store preference \"{}\": no preference store is open", key);
            return;
        }
        bindText(put_, 1, key);
        sqlite3_bind_int(put_, 2, static_cast<int>(kind));
        switch (kind) {
            case Kind::Int:
                sqlite3_bind_int64(put_, 3, i);
                break;
            case Kind::Float:
                sqlite3_bind_double(put_, 3, f);
                break;
            case Kind::String:
                bindText(put_, 3, s);
                break;
        }
        int rc = sqlite3_step(put_);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(put_);
            return;
        }
        Log::error("Cannot store preference \"{}\": {}", key, sqlite3_errmsg(db_));
        sqlite3_reset(put_);
        if (attempt > 0 || !recoverFrom(rc)) {
            return;
        }
    }
}

void PrefStore::run(sqlite3_stmt* PrefStore::*stmt, std::string_view key, const char* what) {
    for (int attempt = 0; attempt < 2 && this->*stmt; ++attempt) {
        sqlite3_stmt* st = this->*stmt;
        if (sqlite3_bind_parameter_count(st) > 0) {
            bindText(st, 1, key);
        }
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(st);
            return;
        }
        Log::error("Cannot {} preferences: {}", what, sqlite3_errmsg(db_));
        sqlite3_reset(st);
        if (attempt > 0 || !recoverFrom(rc)) {
            return;
        }
    }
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
    write(key, Kind::Int, value, 0, {});
}

void PrefStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    write(key, Kind::Float, 0, value, {});
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    write(key, Kind::String, 0, 0, value);
}

bool PrefStore::has(std::string_view key) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 2 && has_; ++attempt) {
        bindText(has_, 1, key);
        int rc = sqlite3_step(has_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            sqlite3_reset(has_);
            return rc == SQLITE_ROW;
        }
        Log::error("Cannot look up preference \"{}\": {}", key, sqlite3_errmsg(db_));
        sqlite3_reset(has_);
        if (attempt > 0 || !recoverFrom(rc)) {
            break;
        }
    }
    return false;
}

void PrefStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    run(&PrefStore::remove_, key, "remove from");
}

void PrefStore::clear() {
    std::lock_guard lock(mutex_);
    run(&PrefStore::clear_, {}, "clear");
}

std::vector<PrefStore::Entry> PrefStore::entries() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    if (!db_) {
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st,
                           nullptr) != SQLITE_OK) {
        Log::error("Cannot list preferences: {}", sqlite3_errmsg(db_));
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e;
        const unsigned char* key = sqlite3_column_text(st, 0);
        e.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        int kind = sqlite3_column_int(st, 1);
        int storage = sqlite3_column_type(st, 2);
        e.kind = static_cast<Kind>(kind);
        bool readable = true;
        switch (kind) {
            case static_cast<int>(Kind::Int):
                readable = storage == SQLITE_INTEGER;
                e.intValue = sqlite3_column_int64(st, 2);
                break;
            case static_cast<int>(Kind::Float):
                readable = storage == SQLITE_FLOAT || storage == SQLITE_NULL;
                e.floatValue = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                      : sqlite3_column_double(st, 2);
                break;
            case static_cast<int>(Kind::String): {
                readable = storage == SQLITE_TEXT;
                const unsigned char* text = sqlite3_column_text(st, 2);
                e.stringValue.assign(text ? reinterpret_cast<const char*>(text) : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
                break;
            }
            default:
                readable = false;
        }
        if (readable) {
            out.push_back(std::move(e));
        } else {
            Log::warn("Preference \"{}\" holds an unreadable value; left out of the list", e.key);
        }
    }
    if (rc != SQLITE_DONE) {
        Log::error("Cannot list preferences: {}", sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
    return out;
}

PrefStore& PrefStore::open(fs::path folder) {
    std::lock_guard lock(gCurrentMutex);
    // Close first: reopening the same file must not meet our own connection.
    gCurrent.reset();
    gCurrent = std::make_unique<PrefStore>(std::move(folder));
    return *gCurrent;
}

PrefStore& PrefStore::current() {
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) {
        gCurrent = std::make_unique<PrefStore>(DataDir::get());
    }
    return *gCurrent;
}

void PrefStore::close() {
    std::lock_guard lock(gCurrentMutex);
    gCurrent.reset();
}

}  // namespace engine
