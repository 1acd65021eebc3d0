#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataDir.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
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
    const std::vector<std::pair<std::string, float>> floats = {
        {"volume", 0.75f},
        {"tiny", -3.25e-8f},
        {"big", std::numeric_limits<float>::max()},
        {"infinite", std::numeric_limits<float>::infinity()},
    };
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"name", "Slot Sort"},
        {"unicode", "d\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"lines", "one\ntwo\tthree"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    {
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
    EXPECT_EQ(store.getInt("k", -1), -1);
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PrefStore store(dir_);
    store.setInt("int", 5);
    store.setFloat("float", 5.5f);
    store.setString("string", "5");
    LogCapture capture;
    EXPECT_EQ(store.getFloat("int", -1.f), -1.f);
    EXPECT_EQ(store.getString("int", "def"), "def");
    EXPECT_EQ(store.getInt("float", -1), -1);
    EXPECT_EQ(store.getString("float", "def"), "def");
    EXPECT_EQ(store.getInt("string", -1), -1);
    EXPECT_EQ(store.getFloat("string", -1.f), -1.f);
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
    store.remove("never there");
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_TRUE(store.has("b"));

    store.clear();
    EXPECT_FALSE(store.has("b"));
    EXPECT_FALSE(store.has("c"));
    store.setInt("a", 4);
    EXPECT_EQ(store.getInt("a"), 4);
}

TEST_F(PrefStoreTest, KeysAndValuesWithSqlCharactersAreStoredLiterally) {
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
    EXPECT_FALSE(store.has("x"));
    EXPECT_FALSE(store.has("%"));
    EXPECT_EQ(store.getInt("bystander"), 1);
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
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const BadFile kBadFiles[] = {
    {"garbage", [](const fs::path& f) { writeFile(f, std::string(5000, '\x5a') + "garbage"); }},
    {"text", [](const fs::path& f) { writeFile(f, "levelCounter=12\n"); }},
    {"headerThenGarbage",
     [](const fs::path& f) {
         std::string bytes("SQLite format 3\0", 16);
         bytes += std::string(4080, '\xff');
         writeFile(f, bytes);
     }},
    {"foreignSchema",
     [](const fs::path& f) {
         sqlExec(f, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1,2);");
     }},
};

TEST_F(PrefStoreTest, EntriesListEveryReadableKeyInKeyOrder) {
    {
        PrefStore store(dir_);
        store.setString("b", "two");
        store.setFloat("c", 2.5f);
        store.setInt("a", -7);
    }
    // A row another writer left with a value that does not match its kind.
    sqlExec(dir_ / PrefStore::kFileName, "INSERT INTO prefs VALUES('d', 1, 'not a number')");
    PrefStore store(dir_);
    LogCapture capture;
    std::vector<PrefStore::Entry> all = store.entries();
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
    writeFile(dir_ / "prefs.db-wal", "stale log");
    std::string original = readFile(file);

    LogCapture capture;
    {
        PrefStore store(dir_);
        EXPECT_TRUE(store.persistent());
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
    EXPECT_EQ(readFile(moved.string() + "-wal"), "stale log");
    std::size_t asideCount = aside.size();

    std::vector<LogLine> lines = capture.lines();
    auto warning = std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == spdlog::level::warn && l.text.find(file.string()) != std::string::npos &&
               l.text.find(moved.string()) != std::string::npos;
    });
    EXPECT_NE(warning, lines.end()) << "no warning naming both paths";

    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("levelCounter", 1), 2);
    EXPECT_EQ(corruptCopies(dir_).size(), asideCount);
}

INSTANTIATE_TEST_SUITE_P(, PrefStoreBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PrefStoreTest, UnusableFolderFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created under it.
    writeFile(dir_ / "blocker", "x");
    LogCapture capture;
    PrefStore store(dir_ / "blocker" / "data");
    EXPECT_FALSE(store.persistent());
    store.setInt("levelCounter", 3);
    EXPECT_EQ(store.getInt("levelCounter", 1), 3);
    EXPECT_TRUE(capture.contains("Cannot use the preferences file"));
}

TEST_F(PrefStoreTest, FailedWriteIsLoggedNotThrown) {
    PrefStore store(dir_);
    store.setInt("before", 1);
    // Another connection holds the write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture capture;
    EXPECT_NO_THROW(store.setInt("blocked", 2));
    EXPECT_TRUE(capture.contains("Cannot store preference \"blocked\""));
    EXPECT_EQ(store.getInt("before"), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.setInt("blocked", 2);
    EXPECT_EQ(store.getInt("blocked"), 2);
}

TEST_F(PrefStoreTest, AcknowledgedWritesSurviveSigkill) {
    constexpr std::int32_t kWrites = 20000;
    constexpr std::int32_t kKillAfter = 300;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        PrefStore store(dir_);
        for (std::int32_t i = 0; i < kWrites; ++i) {
            store.setInt("key" + std::to_string(i), i * 7);
            std::int32_t acked = i + 1;
            if (write(fds[1], &acked, sizeof acked) != sizeof acked) {
                _exit(3);
            }
        }
        for (;;) {
            pause();
        }
    }
    close(fds[1]);
    std::int32_t acked = 0;
    std::int32_t v = 0;
    while (read(fds[0], &v, sizeof v) == sizeof v) {
        acked = v;
        if (acked == kKillAfter) {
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
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(acked, kKillAfter);
    EXPECT_LT(acked, kWrites) << "the writer finished before it was killed";

    LogCapture capture;
    PrefStore store(dir_);
    EXPECT_TRUE(store.persistent());
    std::int32_t lost = 0;
    for (std::int32_t i = 0; i < acked; ++i) {
        if (store.getInt("key" + std::to_string(i), -1) != i * 7) {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << acked << " acknowledged writes";
    EXPECT_TRUE(corruptCopies(dir_).empty());
    EXPECT_FALSE(capture.contains("cannot be read"));
}

TEST_F(PrefStoreTest, CurrentStoreIsTheOpenedOneOrTheDataFoldersOne) {
    PrefStore& opened = PrefStore::open(dir_ / "a");
    opened.setInt("levelCounter", 5);
    EXPECT_EQ(&PrefStore::current(), &opened);
    EXPECT_EQ(PrefStore::current().getInt("levelCounter", 1), 5);

    PrefStore::close();
    DataDir::set(dir_ / "data");
    EXPECT_EQ(PrefStore::current().file(), dir_ / "data" / "prefs.db");
    EXPECT_EQ(PrefStore::current().getInt("levelCounter", 1), 1);
}

}  // namespace
}  // namespace engine
