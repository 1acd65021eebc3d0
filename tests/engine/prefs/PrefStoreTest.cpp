/*
 * Drives PrefStore against real SQLite files in a scratch folder and checks what a caller reads,
 * what reaches the disk and what gets logged. Many tests close one store and open another on the
 * same folder, so that the second has to read the file; onDisk looks at the file through a
 * connection of its own while a store is still open. Full disks and failed syncs are played by
 * FullDiskVfs, damage by writing over the file, and a crash by killing a child process. A store
 * holds its folder while it lives, so the scopes that end a store before the next one opens are
 * part of the tests.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DataDir.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/FullDiskVfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // Replaces what was there. The stream closes on return, so the bytes are in the file before a
    // store opens it.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Tests for a prefix, so the logs moved along with a store are in the list too. The order
        // is whatever the directory gives.
        if (name.rfind("prefs.db.corrupt-", 0) == 0) {
            out.push_back(e.path());
        }
    }
    return out;
}

class PrefStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "slotsort-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // A test may leave the process-wide store open; it is closed before its folder is deleted.
        PrefStore::close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(PrefStoreTest, ValuesSurviveReopening) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0},
        {"levelCounter", 42},
        {"negative", -7},
        {"max", std::numeric_limits<int>::max()},
        {"min", std::numeric_limits<int>::min()},
    };
    // Compared for exact equality later, so the tiny and the largest value must come back without
    // rounding.
    const std::vector<std::pair<std::string, float>> floats = {
        {"volume", 0.75f},
        {"tiny", -3.25e-8f},
        {"big", std::numeric_limits<float>::max()},
        {"infinite", std::numeric_limits<float>::infinity()},
    };
    // The "nul" entry gives its length of 3, because a plain literal would end at the zero byte
    // and lose the 'b'.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"name", "Slot Sort"},
        {"unicode", "d\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"lines", "one\ntwo\tthree"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    {
        // The block ends this store before the next opens; otherwise the second would be a second
        // copy on a folder already held.
        PrefStore store(dir_);
        for (const auto& [k, v] : ints)
            store.setInt(k, v);
        for (const auto& [k, v] : floats)
            store.setFloat(k, v);
        for (const auto& [k, v] : strings)
            store.setString(k, v);
    }
    PrefStore store(dir_);
    EXPECT_EQ(store.file(), dir_ / "prefs.db");
    EXPECT_TRUE(fs::exists(store.file()));
    // The default of 123 is not among the stored values, so a lost key cannot pass for a stored
    // one.
    for (const auto& [k, v] : ints)
        EXPECT_EQ(store.getInt(k, 123), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(store.getFloat(k, 123), v) << k;
    for (const auto& [k, v] : strings)
        EXPECT_EQ(store.getString(k, "def"), v) << k;
}

TEST_F(PrefStoreTest, NaNReadsBackAsNaN) {
    PrefStore store(dir_);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // NaN is not equal to itself, so it cannot go through the comparisons of the test above.
    // SQLite also turns a bound NaN into NULL, which the store has to read back as a float all the
    // same.
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 1)));
}

TEST_F(PrefStoreTest, MissingKeysGiveTheCallersDefault) {
    PrefStore store(dir_);
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", 1), 1);
    EXPECT_EQ(store.getFloat("missing"), 0.f);
    EXPECT_EQ(store.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store.has("missing"));
}

TEST_F(PrefStoreTest, OverwriteReplacesValueAndType) {
    PrefStore store(dir_);
    store.setInt("k", 1);
    store.setInt("k", 2);
    EXPECT_EQ(store.getInt("k"), 2);
    store.setString("k", "now text");
    EXPECT_EQ(store.getString("k"), "now text");
    // A key has one value of one kind: the integer 2 is gone, not kept beside the text.
    EXPECT_EQ(store.getInt("k", -1), -1);
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PrefStore store(dir_);
    store.setInt("int", 5);
    store.setFloat("float", 5.5f);
    // The text looks like a number on purpose: reading it as an int or a float still has to give
    // the default, with no conversion.
    store.setString("string", "5");
    LogCapture capture;
    EXPECT_EQ(store.getFloat("int", -1.f), -1.f);
    EXPECT_EQ(store.getString("int", "def"), "def");
    EXPECT_EQ(store.getInt("float", -1), -1);
    EXPECT_EQ(store.getString("float", "def"), "def");
    EXPECT_EQ(store.getInt("string", -1), -1);
    EXPECT_EQ(store.getFloat("string", -1.f), -1.f);
    // Each of the six mismatched reads above logs one line.
    EXPECT_EQ(capture.count("using the default"), 6u);
    EXPECT_TRUE(capture.contains("Preference \"int\" holds an int, not a float"));
    // The stored values are untouched by the failed reads.
    EXPECT_EQ(store.getInt("int"), 5);
    EXPECT_EQ(store.getString("string"), "5");
}

TEST_F(PrefStoreTest, HasRemoveAndClear) {
    PrefStore store(dir_);
    store.setInt("a", 1);
    store.setFloat("b", 2);
    store.setString("c", "3");
    EXPECT_TRUE(store.has("a"));
    EXPECT_TRUE(store.has("b"));
    EXPECT_TRUE(store.has("c"));

    store.remove("a");
    // Removing a key that does not exist is allowed and changes nothing.
    store.remove("never there");
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_TRUE(store.has("b"));

    store.clear();
    EXPECT_FALSE(store.has("b"));
    EXPECT_FALSE(store.has("c"));
    // clear() empties the store but leaves it usable for new values.
    store.setInt("a", 4);
    EXPECT_EQ(store.getInt("a"), 4);
}

TEST_F(PrefStoreTest, KeysAndValuesWithSqlCharactersAreStoredLiterally) {
    // Pasted into the SQL text, these would end the string early, add statements or widen a
    // condition. The last one holds the wildcards of LIKE and GLOB.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "a; DROP TABLE prefs; --",
        "x' OR '1'='1",
        "Robert'); DELETE FROM prefs; --",
        "%_*",
    };
    {
        PrefStore store(dir_);
        // An unrelated row that an injected DROP or DELETE would take along.
        store.setInt("bystander", 1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store.setString(keys[i], keys[i] + " value");
        }
    }
    PrefStore store(dir_);
    for (const std::string& k : keys) {
        EXPECT_TRUE(store.has(k)) << k;
        EXPECT_EQ(store.getString(k), k + " value") << k;
    }
    // "x" is what would be left of the fourth key if its quote ended the string, and "%" would
    // match everything in a LIKE. Neither was stored, so neither may be found.
    EXPECT_FALSE(store.has("x"));
    EXPECT_FALSE(store.has("%"));
    EXPECT_EQ(store.getInt("bystander"), 1);
    // As part of the SQL text this key would make the condition true for all rows, so the two
    // checks below would find them gone.
    store.remove("x' OR '1'='1");
    EXPECT_TRUE(store.has("it's"));
    EXPECT_EQ(store.getInt("bystander"), 1);
}

// Each writes something that is not a usable store where prefs.db goes.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
};

void sqlExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves just this helper; the calling test goes on with the failure recorded.
    // The default VFS is used, so FullDiskVfs neither limits nor counts these writes.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const BadFile kBadFiles[] = {
    {"garbage", [](const fs::path& f) { writeFile(f, std::string(5000, '\x5a') + "garbage"); }},
    {"text", [](const fs::path& f) { writeFile(f, "levelCounter=12\n"); }},
    {"headerThenGarbage",
     [](const fs::path& f) {
         // The length of 16 keeps the zero byte that ends SQLite's magic string. With the 4080
         // bytes after it the file has 4096 bytes and a correct start, so looking at the magic
         // alone would accept it.
         std::string bytes("SQLite format 3\0", 16);
         bytes += std::string(4080, '\xff');
         writeFile(f, bytes);
     }},
    {"foreignSchema",
     [](const fs::path& f) {
         // A sound database with a table of the right name but other columns: opening it works,
         // and just a look at its schema tells that it is no store.
         sqlExec(f, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1,2);");
     }},
};

TEST_F(PrefStoreTest, EntriesListEveryReadableKeyInKeyOrder) {
    {
        PrefStore store(dir_);
        // Written as b, c, a, so that the order of insertion cannot pass for key order.
        store.setString("b", "two");
        store.setFloat("c", 2.5f);
        store.setInt("a", -7);
    }
    // A row another writer left with a value that does not match its kind.
    sqlExec(dir_ / PrefStore::kFileName, "INSERT INTO prefs VALUES('d', 1, 'not a number')");
    PrefStore store(dir_);
    LogCapture capture;
    std::vector<PrefStore::Entry> all = store.entries();
    // The file has four rows; the unreadable "d" is left out with a warning and does not end the
    // listing.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].kind, PrefStore::Kind::Int);
    EXPECT_EQ(all[0].intValue, -7);
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].kind, PrefStore::Kind::String);
    EXPECT_EQ(all[1].stringValue, "two");
    EXPECT_EQ(all[2].key, "c");
    EXPECT_EQ(all[2].kind, PrefStore::Kind::Float);
    EXPECT_DOUBLE_EQ(all[2].floatValue, 2.5);
    EXPECT_TRUE(capture.contains("\"d\" holds an unreadable value"));
}

class PrefStoreBadFileTest : public PrefStoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(PrefStoreBadFileTest, IsMovedAsideAndAFreshStoreStarts) {
    fs::path file = dir_ / "prefs.db";
    GetParam().make(file);
    // Written after the maker has run, because SQLite, opening the file in sqlExec, would find
    // this log and could act on it.
    writeFile(dir_ / "prefs.db-wal", "stale log");
    // Taken before the store opens, to compare with the copy that is moved aside.
    std::string original = readFile(file);

    LogCapture capture;
    {
        PrefStore store(dir_);
        EXPECT_TRUE(store.persistent());
        // The default comes back, so nothing of the bad file was taken for a value.
        EXPECT_EQ(store.getInt("levelCounter", 1), 1);
        EXPECT_FALSE(store.has("a"));
        store.setInt("levelCounter", 2);
    }

    // The file goes aside untouched, its siblings with it.
    std::vector<fs::path> aside = corruptCopies(dir_);
    auto main = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) {
        return p.string().back() == 'Z';  // ends with the UTC timestamp
    });
    ASSERT_NE(main, aside.end());
    fs::path moved = *main;
    EXPECT_EQ(readFile(moved), original);
    // The log keeps the moved file's new name plus "-wal", the name under which SQLite looks for
    // it, so the pair still belongs together.
    EXPECT_EQ(readFile(moved.string() + "-wal"), "stale log");
    std::size_t asideCount = aside.size();

    std::vector<LogLine> lines = capture.lines();
    auto warning = std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        // One and the same line has to name both the old and the new path.
        return l.level == spdlog::level::warn && l.text.find(file.string()) != std::string::npos &&
               l.text.find(moved.string()) != std::string::npos;
    });
    EXPECT_NE(warning, lines.end()) << "no warning naming both paths";

    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("levelCounter", 1), 2);
    // No further copy appeared, so the fresh store was accepted as it stands on the second
    // opening.
    EXPECT_EQ(corruptCopies(dir_).size(), asideCount);
}

INSTANTIATE_TEST_SUITE_P(, PrefStoreBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             // GoogleTest builds the test name from this and takes letters, digits
                             // and underscores, hence names such as headerThenGarbage without
                             // spaces.
                             return std::string(info.param.name);
                         });

TEST_F(PrefStoreTest, UnusableFolderFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created under it.
    writeFile(dir_ / "blocker", "x");
    LogCapture capture;
    PrefStore store(dir_ / "blocker" / "data");
    // Setting and reading go on from memory, but both flags must tell that nothing will outlast
    // the run.
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.failing()) << "nothing of this run is kept";
    store.setInt("levelCounter", 3);
    EXPECT_EQ(store.getInt("levelCounter", 1), 3);
    EXPECT_TRUE(capture.contains("Cannot use the preferences file"));
}

// What another connection finds on disk for key: the value this store got written, not the one
// it keeps in memory. -1 when the key is not there.
std::int64_t onDisk(const fs::path& dir, const char* key) {
    sqlite3* db = nullptr;
    std::int64_t out = -1;
    // Read-only and through the default VFS, so looking at the file neither changes it nor touches
    // the limits and counters of FullDiskVfs.
    if (sqlite3_open_v2((dir / PrefStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    // Also runs after a failed open, which can still leave a handle to release; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return out;
}

TEST_F(PrefStoreTest, FailedWriteIsLoggedNotThrown) {
    // The lock below is held on purpose: no need to wait out the game's two seconds for it.
    PrefStore::Options quick;
    quick.busyTimeoutMs = 20;
    PrefStore store(dir_, quick);
    store.setInt("before", 1);
    // Another connection holds the write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a change of its own, so the store's next
    // write runs into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture capture;
    EXPECT_NO_THROW(store.setInt("blocked", 2));
    EXPECT_TRUE(capture.contains("Cannot store preference \"blocked\""));
    EXPECT_TRUE(store.failing());
    // Reading still works while the other connection holds the write lock.
    EXPECT_EQ(store.getInt("before"), 1);
    EXPECT_EQ(store.getInt("blocked"), 2) << "the latest value answers while it waits";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Releasing the lock is not enough: the value stays in memory until the store is called again.
    EXPECT_EQ(onDisk(dir_, "blocked"), -1);
    store.setInt("after", 3);
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(onDisk(dir_, "blocked"), 2) << "the next write carries the waiting one";
    EXPECT_EQ(onDisk(dir_, "after"), 3);
}

TEST_F(PrefStoreTest, AWriteOfTheStoredValueLeavesTheFileAlone) {
    {
        PrefStore store(dir_);
        store.setInt("levelCounter", 4);
        store.setFloat("zero", 0.0f);
        store.setString("name", "kept");
        store.remove("never there");
        const fs::path wal = dir_ / "prefs.db-wal";
        // Commits are appended to the log, so its size shows whether a write reached the file. It
        // is taken after one round of the same calls, so the ten rounds below bring nothing new.
        const std::uintmax_t before = fs::file_size(wal);
        for (int i = 0; i < 10; ++i) {
            store.setInt("levelCounter", 4);
            store.setFloat("zero", 0.0f);
            store.setString("name", "kept");
            store.remove("never there");
        }
        EXPECT_EQ(fs::file_size(wal), before) << "a write of the same value reached the file";
        // The same to the bit, not equal: -0 is another value, and so is 4 as a text.
        store.setFloat("zero", -0.0f);
        store.setString("levelCounter", "4");
        // The counterpart of the equality above: a real change does make the log longer, so an
        // unchanged size means something.
        EXPECT_GT(fs::file_size(wal), before);
    }
    PrefStore store(dir_);
    // Looks at the sign because -0 == 0 would hold for either value. The default of 1 is positive,
    // so a missing key fails as well.
    EXPECT_TRUE(std::signbit(store.getFloat("zero", 1)));
    EXPECT_EQ(store.getString("levelCounter"), "4");
    EXPECT_EQ(store.getInt("levelCounter", -1), -1);
    EXPECT_EQ(store.getString("name"), "kept");
}

TEST_F(PrefStoreTest, ASecondCopyOnTheSameFolderReadsTheFileAndWaitsToWrite) {
    // An optional lets the first store be destroyed halfway through with reset() while the second
    // lives on.
    std::optional<PrefStore> first(std::in_place, dir_);
    first->setInt("levelCounter", 3);
    LogCapture capture;
    PrefStore second(dir_);
    EXPECT_TRUE(capture.contains("Another copy of the game holds the data folder"));
    EXPECT_EQ(second.getInt("levelCounter"), 3);
    first->setInt("levelCounter", 5);
    first->setString("name", "first");
    EXPECT_EQ(second.getInt("levelCounter"), 5) << "the second copy reads the file every time";
    EXPECT_EQ(second.getString("name"), "first");

    second.setInt("levelCounter", 9);
    second.setInt("coins", 7);
    EXPECT_TRUE(second.failing()) << "its changes wait while the first copy holds the folder";
    // A waiting value goes before the file's for the copy that set it: the second reads its own 9
    // while the file still has 5.
    EXPECT_EQ(second.getInt("levelCounter"), 9);
    EXPECT_EQ(onDisk(dir_, "levelCounter"), 5);
    EXPECT_EQ(onDisk(dir_, "coins"), -1);
    EXPECT_EQ(first->getInt("levelCounter"), 5) << "the first copy's values are the file's";
    EXPECT_FALSE(first->has("coins"));

    // The second copy has read "first" but never set this key, so its later write must not put the
    // old text back.
    first->setString("name", "changed");
    first.reset();
    // With the folder free, one new write also brings the waiting levelCounter and coins to the
    // file.
    second.setInt("stars", 2);
    EXPECT_FALSE(second.failing());
    EXPECT_EQ(onDisk(dir_, "levelCounter"), 9);
    EXPECT_EQ(onDisk(dir_, "coins"), 7);
    EXPECT_EQ(onDisk(dir_, "stars"), 2);
    EXPECT_EQ(second.getString("name"), "changed") << "what the first copy wrote last is kept";
}

// Opens its stores through FullDiskVfs, so a test can run out of space, refuse syncs or count
// them. With a retry interval of zero, retryPending() may try at once; tests that need a wait set
// their own.
class PrefStoreFullDiskTest : public PrefStoreTest {
  protected:
    void SetUp() override {
        PrefStoreTest::SetUp();
        enginetest::FullDiskVfs::install();
        options_.vfs = enginetest::FullDiskVfs::kName;
        options_.retryInterval = std::chrono::milliseconds(0);
    }
    void TearDown() override {
        // The switches are process-wide and would carry over to the next test. They are lifted
        // before the base class closes the process-wide store and deletes the folder.
        enginetest::FullDiskVfs::freeSpace();
        enginetest::FullDiskVfs::refuseSyncs(false);
        PrefStoreTest::TearDown();
    }
    fs::path wal() const { return dir_ / "prefs.db-wal"; }
    PrefStore::Options options_;
};

TEST_F(PrefStoreFullDiskTest, KeepsTheLatestValuesAndWritesThemWhenSpaceReturns) {
    LogCapture capture;
    {
        PrefStore store(dir_, options_);
        // These thirty go through while there is space, which makes 30 the least the file may hold
        // later.
        for (int level = 1; level <= 30; ++level) {
            store.setInt("levelCounter", level);
        }
        store.setString("name", "kept");
        // Taken while all is well; the stamp has to differ once writes fail and change again once
        // they succeed.
        std::uint64_t healthy = store.statusStamp();
        EXPECT_FALSE(store.failing());

        enginetest::FullDiskVfs::fill();
        // The remainder spreads the values over fifty keys, each overwritten several times. The
        // last round sets key0 to 400 and the one before sets key49 to 399, the values checked
        // below.
        for (int level = 31; level <= 400; ++level) {
            store.setInt("levelCounter", level);
            store.setInt("key" + std::to_string(level % 50), level);
        }
        // A removal has to wait as a value does: the row is still in the file, yet has() must
        // already say no.
        store.remove("name");
        EXPECT_GT(enginetest::FullDiskVfs::refusedWrites(), 0);
        EXPECT_TRUE(store.failing());
        EXPECT_NE(store.statusStamp(), healthy);
        EXPECT_EQ(store.getInt("levelCounter"), 400);
        EXPECT_EQ(store.getInt("key0"), 400);
        EXPECT_FALSE(store.has("name"));
        // The loop and the removal make 741 changes, and together they may log one line.
        EXPECT_EQ(capture.count("Cannot store preference"), 1u) << "one line, not one a write";
        // What was committed before the disk filled stays; the log gave its space back.
        EXPECT_GE(onDisk(dir_, "levelCounter"), 30);
        EXPECT_EQ(fs::file_size(wal()), 0u);

        std::uint64_t failingStamp = store.statusStamp();
        enginetest::FullDiskVfs::freeSpace();
        // No new value is set here, so what reaches the file is what the store had kept.
        store.retryPending();
        EXPECT_FALSE(store.failing());
        EXPECT_NE(store.statusStamp(), failingStamp);
        EXPECT_EQ(capture.count("Preferences are saved again"), 1u);
        EXPECT_EQ(onDisk(dir_, "levelCounter"), 400);
        EXPECT_EQ(onDisk(dir_, "key49"), 399);
    }
    // Checked after the store is gone, so a complaint made while closing would be seen too.
    EXPECT_FALSE(capture.contains("could not be saved"));
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("levelCounter"), 400);
    EXPECT_EQ(reopened.getInt("key0"), 400);
    EXPECT_FALSE(reopened.has("name"));
    EXPECT_EQ(capture.count("Cannot store preference"), 1u);
}

TEST_F(PrefStoreFullDiskTest, ALittleFreeSpaceIsEnoughWhenTheLogGivesItBack) {
    PrefStore store(dir_, options_);
    // Done before the limit is set, so the tables exist and just the later writes have to fit in.
    store.setInt("levelCounter", 0);
    LogCapture capture;
    // Far less than the log takes before it folds itself in on its own.
    enginetest::FullDiskVfs::limitFreeSpace(48 * 1024);
    int failedWrites = 0;
    for (int level = 1; level <= 120; ++level) {
        store.setInt("levelCounter", level);
        store.setString("currentStepOfLevelJson", "[0,0,0,0," + std::to_string(level) + ",3]");
        // Looked at after both writes of a round: a refusal inside a call is fine as long as the
        // call got over it.
        failedWrites += store.failing() ? 1 : 0;
    }
    // Together with the zero below this shows that writes were refused and then succeeded within
    // the same call. Without a refusal the test would prove nothing.
    EXPECT_GT(enginetest::FullDiskVfs::refusedWrites(), 0) << "the space was never short";
    EXPECT_EQ(failedWrites, 0);
    EXPECT_FALSE(capture.contains("Cannot store preference"));
    EXPECT_EQ(capture.count("short of space"), 1u);
    EXPECT_EQ(onDisk(dir_, "levelCounter"), 120);
}

TEST_F(PrefStoreFullDiskTest, RetriesWithTheNextWriteAndOtherwiseOnlyAtItsInterval) {
    // Long enough that it cannot run out during the test, so a retry on time alone is ruled out.
    options_.retryInterval = std::chrono::hours(1);
    PrefStore store(dir_, options_);
    store.setInt("a", 1);
    enginetest::FullDiskVfs::fill();
    store.setInt("a", 2);
    ASSERT_TRUE(store.failing());
    enginetest::FullDiskVfs::freeSpace();

    int refused = enginetest::FullDiskVfs::refusedWrites();
    // The space is back, so an attempt would succeed. That the file still has 1 shows that none
    // was made.
    store.retryPending();
    EXPECT_TRUE(store.failing()) << "retried before its interval";
    EXPECT_EQ(onDisk(dir_, "a"), 1);
    EXPECT_EQ(enginetest::FullDiskVfs::refusedWrites(), refused);

    // A new write does not wait for the interval and takes the kept value of "a" along.
    store.setInt("b", 3);
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(onDisk(dir_, "a"), 2);
    EXPECT_EQ(onDisk(dir_, "b"), 3);
}

TEST_F(PrefStoreFullDiskTest, AWriteAfterAQuietSpellIsSyncedAtOnceAndABurstSharesOneSync) {
    // Within the hour no sync falls due by time, so those counted come from the first write and
    // from closing.
    options_.syncInterval = std::chrono::hours(1);
    int synced = 0;
    {
        PrefStore store(dir_, options_);
        // Taken after opening, which may sync the log on its own account.
        int opened = enginetest::FullDiskVfs::logSyncs();
        store.setInt("totalDiamond", 1);
        synced = enginetest::FullDiskVfs::logSyncs();
        EXPECT_GT(synced, opened) << "the first write was not synced before it returned";
        for (int diamonds = 2; diamonds <= 40; ++diamonds) {
            store.setInt("totalDiamond", diamonds);
            // Another connection sees a commit once it is written, before it is synced. The sync
            // matters for a power loss, not for the end of the process.
            EXPECT_EQ(onDisk(dir_, "totalDiamond"), diamonds) << "not in the file on return";
        }
        // The 39 writes after the first must not have added a sync.
        EXPECT_EQ(enginetest::FullDiskVfs::logSyncs(), synced) << "a sync per write";
    }
    // Closing has to sync what the burst left waiting. synced is declared outside the block so
    // that it is still there for this check.
    EXPECT_GT(enginetest::FullDiskVfs::logSyncs(), synced) << "closed with the burst unsynced";
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("totalDiamond"), 40);
}

TEST_F(PrefStoreFullDiskTest, AWriteThatWaitsIsSyncedWhenTheIntervalIsUpWithoutAnotherCall) {
    options_.syncInterval = std::chrono::milliseconds(100);
    PrefStore store(dir_, options_);
    store.setInt("totalDiamond", 1);
    // The first write was synced before it returned and is already in this count, so a rise has to
    // come from the second.
    int synced = enginetest::FullDiskVfs::logSyncs();
    store.setInt("totalDiamond", 2);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop makes no call on the store, so the sync must come from the store's own doing. It
    // ends as soon as the count rises; the ten seconds are spent only when the test is about to
    // fail.
    while (enginetest::FullDiskVfs::logSyncs() == synced &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(enginetest::FullDiskVfs::logSyncs(), synced) << "the waiting write was never synced";
}

TEST_F(PrefStoreFullDiskTest, AFailedSyncIsToldOnceAndTheValuesAreWrittenAgain) {
    // With no interval each write is due for a sync at once, so a refused one shows in the call
    // that made it.
    options_.syncInterval = std::chrono::milliseconds(0);
    LogCapture capture;
    {
        PrefStore store(dir_, options_);
        store.setInt("totalDiamond", 5);
        store.setString("name", "kept");
        enginetest::FullDiskVfs::refuseSyncs(true);
        store.setInt("totalDiamond", 6);
        store.setInt("levelCounter", 3);
        // The disk has room and the write itself can succeed; a sync that fails is enough to count
        // as failing.
        EXPECT_TRUE(store.failing());
        EXPECT_EQ(store.getInt("totalDiamond"), 6);
        EXPECT_EQ(capture.count("Cannot sync the preferences to the device"), 1u)
            << "one line, not one a write";

        enginetest::FullDiskVfs::refuseSyncs(false);
        // Neither value is set again after syncs work, so the store has to write and sync them by
        // itself.
        store.retryPending();
        EXPECT_FALSE(store.failing());
        EXPECT_EQ(capture.count("Preferences are saved again"), 1u);
    }
    EXPECT_FALSE(capture.contains("could not be saved"));
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("totalDiamond"), 6);
    EXPECT_EQ(reopened.getInt("levelCounter"), 3);
    EXPECT_EQ(reopened.getString("name"), "kept");
}

// The page size a store's file header names.
int filePageSize(const fs::path& file) {
    // An SQLite file starts with a header of 100 bytes, of which the page size takes bytes 16 and
    // 17.
    std::string header = readFile(file).substr(0, 100);
    // Too short to hold both bytes, as when the file is missing or empty. 0 is no valid page size,
    // so a comparison with an expected one fails.
    if (header.size() < 18) {
        return 0;
    }
    // The high byte comes first: 0x04 0x00 gives 1024 and 0x10 0x00 gives 4096. The casts keep a
    // byte above 0x7F from turning negative.
    int size = static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
    // 65536 does not fit in two bytes, and the format writes it as 1.
    return size == 1 ? 65536 : size;
}

struct LogCase {
    const char* name;
    // The page size of a file an earlier version left; 0 for a fresh store.
    int existingPageSize;
    int expectedPageSize;
};

// A fresh store gets pages of 1024 bytes. One that already has tables keeps the size it was made
// with, so the store must work with both.
const LogCase kLogCases[] = {
    {"fresh", 0, 1024},
    {"madeWith4KiBPages", 4096, 4096},
};

// Leaves the space unlimited and uses FullDiskVfs for its count of log syncs, from which the
// number of checkpoints follows.
class PrefStoreLogTest : public PrefStoreFullDiskTest,
                         public testing::WithParamInterface<LogCase> {};

TEST_P(PrefStoreLogTest, IsFoldedInOnlyWhenNearlyFullAndReusedWithinItsLimit) {
    const LogCase& c = GetParam();
    fs::path file = dir_ / PrefStore::kFileName;
    if (c.existingPageSize != 0) {
        // The page size has to be set before the first table, as it is fixed from then on. The
        // table must be one the store accepts, or the file would be moved aside as foreign.
        std::string sql = "PRAGMA page_size=" + std::to_string(c.existingPageSize) +
                          "; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                          "NULL, value) WITHOUT ROWID; INSERT INTO prefs VALUES('name', 3, 'kept')";
        sqlExec(file, sql.c_str());
    }
    // Only checkpoints sync the log while this runs: two syncs each, before the pages are
    // copied into the file and when the log restarts.
    options_.syncInterval = std::chrono::hours(1);
    constexpr int kWrites = 1500;
    {
        PrefStore store(dir_, options_);
        store.setInt("levelCounter", 12);
        // An ASSERT, because the bounds below are worked out from this page size.
        ASSERT_EQ(filePageSize(file), c.expectedPageSize);
        // Taken after the first write, whose own sync would otherwise count as part of a
        // checkpoint.
        const int before = enginetest::FullDiskVfs::logSyncs();
        std::uintmax_t largest = 0;
        int shrank = 0;
        std::uintmax_t last = 0;
        for (int diamonds = 1; diamonds <= kWrites; ++diamonds) {
            store.setInt("totalDiamond", diamonds);
            std::uintmax_t size = fs::file_size(wal());
            largest = std::max(largest, size);
            // A log that is started over keeps its length, so a step down means that it was
            // truncated.
            shrank += size < last ? 1 : 0;
            last = size;
        }
        const int syncs = enginetest::FullDiskVfs::logSyncs() - before;
        EXPECT_LE(largest, static_cast<std::uintmax_t>(PrefStore::kLogLimitBytes));
        EXPECT_EQ(shrank, 0) << "the log was cut back instead of reused";
        // A checkpoint for every nearly full log of one-page commits, and no more.
        const int frame = c.expectedPageSize + 24;
        // A frame is one page and its header of 24 bytes. 1500 commits of one page take 1500 *
        // 1048 = 1572000 bytes with small pages and 1500 * 4120 = 6180000 with large ones; divided
        // by the limit and rounded down, that is how many logs were filled.
        const int fullLogs = kWrites * frame / PrefStore::kLogLimitBytes;
        EXPECT_GE(syncs, 2 * fullLogs) << "the log was never folded in";
        // The upper bound allows folding in up to four frames before the limit, which makes for
        // somewhat more logs, plus one for the rounding.
        EXPECT_LE(syncs, 2 * (kWrites * frame / (PrefStore::kLogLimitBytes - 4 * frame) + 1))
            << "folded in before it was nearly full";
    }
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("totalDiamond"), kWrites);
    EXPECT_EQ(reopened.getInt("levelCounter"), 12);
    if (c.existingPageSize != 0) {
        EXPECT_EQ(reopened.getString("name"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(, PrefStoreLogTest, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PrefStoreTest, LogStaysSmallUnderManyWrites) {
    PrefStore store(dir_);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        // 500 keys are written six times each, so the data stays small while the log keeps getting
        // new commits. The last round, 2999, lands on key499.
        store.setInt("key" + std::to_string(i % 500), i);
        std::error_code ec;
        // With a missing log file_size returns the largest uintmax_t, so the bound below would
        // fail instead of passing unseen.
        largest = std::max(largest, fs::file_size(dir_ / "prefs.db-wal", ec));
    }
    // SQLite's own default lets the log grow to a thousand pages, about 4 MB, and keeps it.
    EXPECT_LT(largest, 512u * 1024u);
    EXPECT_EQ(store.getInt("key499"), 2999);
}

// What the game does next with a store whose file was damaged while it was open.
struct NextUse {
    const char* name;
    // Makes a single call after the damage; that call alone must notice it. The values expected by
    // the entries below are those the test stores beforehand: levelCounter 31, name, and gone
    // already removed.
    void (*use)(PrefStore& store);
};

const NextUse kNextUses[] = {
    {"write", [](PrefStore& s) { s.setInt("after", 5); }},
    {"read", [](PrefStore& s) { EXPECT_EQ(s.getInt("levelCounter"), 31); }},
    {"lookUp", [](PrefStore& s) { EXPECT_TRUE(s.has("name")); }},
    {"list", [](PrefStore& s) { EXPECT_EQ(s.entries().size(), 2u); }},
    {"remove", [](PrefStore& s) { s.remove("gone"); }},
};

// Stores moved aside, not counting the logs and indexes that went with them.
std::size_t storesMovedAside(const fs::path& dir) {
    std::vector<fs::path> all = corruptCopies(dir);
    // The names of logs and indexes have a suffix after the timestamp, so one damaged store counts
    // as one.
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const fs::path& p) {
        return p.string().back() == 'Z';  // ends with the UTC timestamp
    }));
}

class PrefStoreDamagedWhileOpenTest : public PrefStoreTest,
                                      public testing::WithParamInterface<NextUse> {};

TEST_P(PrefStoreDamagedWhileOpenTest, NextUseMovesItAsideAndKeepsTheValues) {
    fs::path file = dir_ / PrefStore::kFileName;
    LogCapture capture;
    {
        PrefStore store(dir_);
        store.setInt("levelCounter", 31);
        store.setString("name", "kept");
        // Set and removed again, so the fresh store must also know what was deleted and not bring
        // the key back.
        store.setInt("gone", 1);
        store.remove("gone");
        // Makes sure that a copy found later comes from the damage below and not from opening.
        ASSERT_TRUE(corruptCopies(dir_).empty());
        {
            // Someone scribbles over the header while the game runs.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            // Opening for reading and writing does not truncate, so just the 100 header bytes
            // change and the rest stays. The stream's block ends before the store is used, which
            // puts the bytes in the file.
            f.write(std::string(100, 'Z').data(), 100);
        }
        GetParam().use(store);
        // Asked right after the one call, before another could have found the damage.
        EXPECT_EQ(storesMovedAside(dir_), 1u) << "not noticed at once";
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.failing());
        EXPECT_EQ(store.getInt("levelCounter"), 31);
    }
    std::vector<LogLine> lines = capture.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == spdlog::level::warn && l.text.find(file.string()) != std::string::npos &&
               l.text.find("went bad while the game ran") != std::string::npos &&
               l.text.find("values of this run are in the fresh store") != std::string::npos;
    })) << "no warning that says what happened";
    // A store with no memory of the run: what it reads has to come from the fresh file.
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("levelCounter"), 31);
    EXPECT_EQ(reopened.getString("name"), "kept");
    EXPECT_FALSE(reopened.has("gone"));
    EXPECT_EQ(storesMovedAside(dir_), 1u) << "the fresh store was not sound";
}

INSTANTIATE_TEST_SUITE_P(, PrefStoreDamagedWhileOpenTest, testing::ValuesIn(kNextUses),
                         [](const testing::TestParamInfo<NextUse>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PrefStoreTest, DamageMissedByAReadSoonAfterAnotherIsCaughtByTheNextWrite) {
    fs::path file = dir_ / PrefStore::kFileName;
    PrefStore::Options options;
    options.readCheckInterval = std::chrono::hours(1);
    PrefStore store(dir_, options);
    store.setInt("levelCounter", 31);
    store.setString("name", "kept");
    // A read before the damage, so that the two after it fall within the hour and are not checked
    // against the file.
    EXPECT_EQ(store.getInt("levelCounter"), 31);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.write(std::string(100, 'Z').data(), 100);
    }
    // The damage is not noticed yet, but the answers still have to be right.
    EXPECT_EQ(store.getInt("levelCounter"), 31);
    EXPECT_EQ(store.getString("name"), "kept");
    // A write does not wait for the read interval: it finds the damage, moves the file aside and
    // still stores its own value.
    store.setInt("totalDiamond", 9);
    EXPECT_EQ(storesMovedAside(dir_), 1u);
    EXPECT_FALSE(store.failing());
    // The first store is still open, so this one is a second copy and reads its values from the
    // file.
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("levelCounter"), 31);
    EXPECT_EQ(reopened.getInt("totalDiamond"), 9);
}

TEST_F(PrefStoreTest, AcknowledgedWritesSurviveSigkill) {
    constexpr std::int32_t kWrites = 20000;
    constexpr std::int32_t kKillAfter = 300;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child keeps the writing end alone; with no reader left, its write fails instead of
        // blocking on a full pipe.
        close(fds[0]);
        PrefStore store(dir_);
        for (std::int32_t i = 0; i < kWrites; ++i) {
            store.setInt("key" + std::to_string(i), i * 7);
            // Sent after setInt has returned, which is what makes a write acknowledged. A count of
            // n stands for the keys key0 to key(n-1).
            std::int32_t acked = i + 1;
            if (write(fds[1], &acked, sizeof acked) != sizeof acked) {
                // _exit leaves without running the destructors and exit handlers copied from the
                // test process.
                _exit(3);
            }
        }
        // Stays alive until it is killed, so the store is never closed in an orderly way, however
        // fast the writes go.
        for (;;) {
            pause();
        }
    }
    // The parent must drop its copy of the writing end, or the second loop below would never see
    // the end of the pipe.
    close(fds[1]);
    std::int32_t acked = 0;
    std::int32_t v = 0;
    while (read(fds[0], &v, sizeof v) == sizeof v) {
        acked = v;
        if (acked == kKillAfter) {
            // The child keeps writing until the signal arrives, so more acknowledgements than
            // these 300 may already be in the pipe.
            kill(pid, SIGKILL);
            break;
        }
    }
    // Whatever the child acknowledged before it died counts too.
    while (read(fds[0], &v, sizeof v) == sizeof v) {
        acked = v;
    }
    close(fds[0]);
    int status = 0;
    // Waits until the child is really gone and its locks are released, so that the store below is
    // not a second copy.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(acked, kKillAfter);
    // Had all the writes been done, the kill would have hit an idle process and shown little.
    EXPECT_LT(acked, kWrites) << "the writer finished before it was killed";

    LogCapture capture;
    PrefStore store(dir_);
    EXPECT_TRUE(store.persistent());
    std::int32_t lost = 0;
    for (std::int32_t i = 0; i < acked; ++i) {
        // The default of -1 cannot equal i * 7, which is never negative, so a missing key counts
        // as lost. Keys past the last acknowledgement are not looked at, as they may or may not be
        // there.
        if (store.getInt("key" + std::to_string(i), -1) != i * 7) {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << acked << " acknowledged writes";
    // A log left by a killed process is for SQLite to recover and must not be taken for damage.
    EXPECT_TRUE(corruptCopies(dir_).empty());
    EXPECT_FALSE(capture.contains("cannot be read"));
}

TEST_F(PrefStoreTest, CurrentStoreIsTheOpenedOneOrTheDataFoldersOne) {
    PrefStore& opened = PrefStore::open(dir_ / "a");
    opened.setInt("levelCounter", 5);
    // Compares addresses: current() has to return the opened store itself, not another one on the
    // same folder.
    EXPECT_EQ(&PrefStore::current(), &opened);
    EXPECT_EQ(PrefStore::current().getInt("levelCounter", 1), 5);

    PrefStore::close();
    // With nothing open, current() opens a store by itself and takes its folder from DataDir, so
    // this has to be set before the call.
    DataDir::set(dir_ / "data");
    EXPECT_EQ(PrefStore::current().file(), dir_ / "data" / "prefs.db");
    // The default comes back instead of the 5 from folder "a", so this is another store. TearDown
    // closes it.
    EXPECT_EQ(PrefStore::current().getInt("levelCounter", 1), 1);
}

}  // namespace
}  // namespace engine
