#pragma once
// The game's key-value preferences: typed values in an SQLite file in the data folder. Every
// write is on disk when the call returns, and an unreadable file never stops the game.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
  public:
    static constexpr const char* kFileName = "prefs.db";

    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    // One stored key with its value; only the field of its kind is meaningful.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int64_t intValue = 0;
        double floatValue = 0;
        std::string stringValue;
    };

    // Opens (or creates) folder/prefs.db. A file that is not a usable store is moved aside as
    // prefs.db.corrupt-<time> and a fresh one started; if even that fails the values live in
    // memory for this run. Problems are logged, never thrown.
    explicit PrefStore(std::filesystem::path folder);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Missing keys, and keys that hold another type, give the default.
    int getInt(std::string_view key, int def = 0);
    float getFloat(std::string_view key, float def = 0);
    std::string getString(std::string_view key, std::string_view def = "");

    // Durable once they return; a failed write is logged and otherwise ignored.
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
    bool persistent() const { return persistent_; }

    // The process-wide store the game reads through. current() opens the one in the data
    // folder on first use. References stay valid until the next open() or close().
    static PrefStore& open(std::filesystem::path folder);
    static PrefStore& current();
    static void close();

  private:
    enum class OpenResult { Ok, Corrupt, Failed };

    struct Stored {
        Kind kind = Kind::Int;
        std::int64_t i = 0;
        double f = 0;
        std::string s;
    };

    OpenResult openFile(std::string& why);
    bool prepareSchema(std::string& why);
    void openMemory();
    void closeDb();
    // Renames the file and its siblings while the connection is still open: closing first would
    // let SQLite checkpoint into, or delete, the evidence.
    bool moveAside(const std::string& why);
    // Handles an error code from a running statement: a store that went corrupt under us is
    // moved aside and restarted. Returns true when the caller should retry once.
    bool recoverFrom(int rc);

    std::optional<Stored> lookup(std::string_view key, Kind wanted);
    void write(std::string_view key, Kind kind, std::int64_t i, double f, std::string_view s);
    // Steps a statement that returns no rows; binds key when it takes one.
    void run(sqlite3_stmt* PrefStore::*stmt, std::string_view key, const char* what);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::mutex mutex_;
};

}  // namespace engine
