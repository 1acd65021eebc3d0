/*
 * Loads JSON content through the static Resources functions and checks what comes back: lookup by
 * path and by "type", caching, and the exact text of errors. The fixture points the root at a
 * fresh temporary folder for each test, so a test first writes its files and then loads them.
 * Results stay cached until clearCache or a new root, so a test that rewrites a file must drop the
 * cache to see the new text; cachedFile is the exception, as it notices changes by itself.
 * Failures go through errorOf, which turns a ContentError into a string to compare.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/resources/ContentError.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public testing::Test {
  protected:
    // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer, and
    // tmpl holds the real folder name only after the call.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "slotsort-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        Resources::setRoot(root_);
    }
    // The root is static state shared by the whole process, so it goes back to the repository
    // content before the folder is deleted; otherwise the next user of Resources would inherit a
    // root that no longer exists.
    void TearDown() override {
        Resources::setRoot(fs::path(SLOTSORT_CONTENT_DIR) / "resources");
        fs::remove_all(root_);
    }
    // Creates missing parent folders and replaces a file that already exists. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and the text is on disk
    // before the test loads it.
    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // The message of the ContentError that f throws, or "" if it throws none.
    template <typename F>
    static std::string errorOf(F&& f) {
        // Only ContentError is caught. An exception of another type escapes and fails the test,
        // which is how a JSON library exception leaking out would show.
        try {
            f();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    // The temporary folder behind the current root. TearDown deletes whatever this names at the
    // end, so a test that points it elsewhere must delete the earlier folder itself.
    fs::path root_;
};

TEST_F(ResourcesTest, DefaultRootIsTheRepositoryContent) {
    Resources::setRoot(fs::path(SLOTSORT_CONTENT_DIR) / "resources");
    EXPECT_EQ(Resources::root(), fs::path(SLOTSORT_CONTENT_DIR) / "resources");
}

TEST_F(ResourcesTest, LoadJsonByPathWithOrWithoutExtension) {
    write("Kestrio/KSMaxSettings.json", R"({"type": "KSMaxSettings", "maxSdkKey": "abc"})");
    EXPECT_EQ(Resources::loadJson("Kestrio/KSMaxSettings.json")["maxSdkKey"], "abc");
    EXPECT_EQ(Resources::loadJson("Kestrio/KSMaxSettings")["maxSdkKey"], "abc");
}

TEST_F(ResourcesTest, ResultsAreCachedUntilCleared) {
    write("GameData.json", R"({"type": "GameData", "hints": 3})");
    EXPECT_EQ(Resources::loadJson("GameData.json")["hints"], 3);
    EXPECT_EQ(Resources::load("GameData")->json["hints"], 3);

    // Both kinds of result must ignore these writes: the document still says 3, not 5, and the
    // typed scan still finds one asset although More.json is now a second one.
    write("GameData.json", R"({"type": "GameData", "hints": 5})");
    write("More.json", R"({"type": "GameData"})");
    EXPECT_EQ(Resources::loadJson("GameData.json")["hints"], 3);
    EXPECT_EQ(Resources::loadAll("GameData").size(), 1u);

    Resources::clearCache();
    EXPECT_EQ(Resources::loadJson("GameData.json")["hints"], 5);
    EXPECT_EQ(Resources::loadAll("GameData").size(), 2u);
}

// A path is resolved once, like its document is parsed once: until the cache is dropped, the
// same path names the same document whatever appears in the folder meanwhile.
TEST_F(ResourcesTest, APathKeepsWhatItResolvedToUntilTheCacheIsDropped) {
    write("Screen.json", R"({"from": "json"})");
    EXPECT_EQ(Resources::loadJson("Screen")["from"], "json");
    // A file with exactly the requested name now competes with Screen.json. The resolved path
    // keeps winning here; after clearCache the exact name comes first and "plain" is read.
    write("Screen", R"({"from": "plain"})");
    EXPECT_EQ(Resources::loadJson("Screen")["from"], "json");
    EXPECT_EQ(Resources::loadJson("Screen.json")["from"], "json");

    Resources::clearCache();
    EXPECT_EQ(Resources::loadJson("Screen")["from"], "plain");

    // Another root resolves the same path afresh.
    const fs::path first = root_;
    std::string tmpl = (fs::temp_directory_path() / "slotsort-res-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // From here write() and TearDown work on the second folder, so the first one is removed by
    // hand at the end of the test.
    root_ = tmpl;
    write("Screen.json", R"({"from": "second root"})");
    Resources::setRoot(root_);
    EXPECT_EQ(Resources::loadJson("Screen")["from"], "second root");
    EXPECT_EQ(Resources::loadJson("Screen.json")["from"], "second root");
    fs::remove_all(first);
}

TEST_F(ResourcesTest, LoadAllFindsEveryAssetOfATypeSortedByPath) {
    // The files are written out of path order so that sorting is visible. Four others must be
    // passed over without an error: one of a different type, a top-level array, an object with no
    // "type", and a text file that would fail to parse if it were read as JSON.
    write("z.json", R"({"type": "GameData", "n": 1})");
    write("b/late.json", R"({"type": "GameData", "n": 2})");
    write("a/deep/first.json", R"({"type": "GameData", "n": 3})");
    write("b/early.json", R"({"type": "GameData", "n": 4})");
    write("other.json", R"({"type": "KSMaxSettings"})");
    write("plain.json", R"([1, 2, 3])");
    write("untyped.json", R"({"levels": []})");
    write("notes.txt", "not json at all {");

    std::vector<Asset> all = Resources::loadAll("GameData");
    std::vector<std::string> paths;
    for (const Asset& a : all) {
        paths.push_back(a.path.generic_string());
        EXPECT_EQ(a.file, root_ / a.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"a/deep/first.json", "b/early.json", "b/late.json",
                                               "z.json"}));
    // n is 3 because a/deep/first.json was written third but sorts first; load() below must pick
    // that same asset.
    EXPECT_EQ(all[0].json["n"], 3);

    std::optional<Asset> first = Resources::load("GameData");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "a/deep/first.json");
    EXPECT_EQ(Resources::loadAll("KSMaxSettings").size(), 1u);
    EXPECT_FALSE(Resources::load("Missing"));
}

TEST_F(ResourcesTest, MissingRootGivesNoAssetsAndAWarning) {
    Resources::setRoot(root_ / "nowhere");
    // Created after setRoot and before loadAll, so the captured warning has to come from the scan
    // and not from setting the root.
    LogCapture capture;
    EXPECT_TRUE(Resources::loadAll("GameData").empty());
    EXPECT_TRUE(capture.contains("Resources folder " + (root_ / "nowhere").string()));
}

TEST_F(ResourcesTest, MissingFileNamesTheFile) {
    EXPECT_EQ(errorOf([] { Resources::loadJson("Absent.json"); }),
              (root_ / "Absent.json").string() + ": file not found");
}

TEST_F(ResourcesTest, MalformedJsonNamesFileAndPosition) {
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"{\"a\": 1,}", "line 1, column 9"},
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "line 3, column 7"},
        {"", "line 1, column 1"},
        {"{\"a\": [1, 2}", "line 1, column 12"},
    };
    for (const Case& c : cases) {
        write("Broken.json", c.text);
        // The cases share one file name, so the cache is dropped to keep a case from depending on
        // what an earlier one left behind.
        Resources::clearCache();
        std::string message = errorOf([] { Resources::loadJson("Broken.json"); });
        std::string prefix =
            (root_ / "Broken.json").string() + ": " + c.position + ": malformed JSON: ";
        // Only the prefix is compared exactly, since the rest is the parser's own wording; the
        // next check just requires that there is some.
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_GT(message.size(), prefix.size()) << "no parser detail: " << message;
    }
}

// One unreadable file fails the whole scan, even though Good.json alone could answer it: a broken
// asset is reported, not skipped.
TEST_F(ResourcesTest, MalformedFileStopsTheTypedScan) {
    write("Good.json", R"({"type": "GameData"})");
    write("Bad.json", R"({"type": "GameData",})");
    std::string message = errorOf([] { Resources::loadAll("GameData"); });
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(message.rfind((root_ / "Bad.json").string() + ": line 1", 0), 0u) << message;
}

// A missing "type" is passed over by the scan, but one that is present and not a string is an
// error at /type.
TEST_F(ResourcesTest, NonTextTypeIsAContentError) {
    write("Odd.json", R"({"type": 7})");
    EXPECT_EQ(errorOf([] { Resources::loadAll("GameData"); }),
              (root_ / "Odd.json").string() + ": /type: expected string, got number 7");
}

// Whatever the JSON library objects to while reading a file is a ContentError naming the file
// and the JSON path of the value, never the library's own exception.
TEST_F(ResourcesTest, ValuesTheLibraryCannotHoldNameTheirPath) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // after "<file>: "
    };
    // Well-formed JSON, so only the depth limit can reject it. Each array is element 0 of the one
    // around it, which makes the path to the rejected array "/0" repeated 128 times.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    std::string deepPath;
    for (int i = 0; i < 128; ++i) {
        deepPath += "/0";
    }
    // Paths use JSON Pointer form: array indexes count from 0, and a slash inside a key is written
    // ~1, so the key a/b becomes /a~1b. In [[1], [2, 1e999]] the path must be /l/1/1, which holds
    // only if the index of the finished array [1] is dropped before the next array is entered.
    const Case cases[] = {
        {"overflowing number", R"({"pyramidDepth": 1e999})",
         "/pyramidDepth: expected a finite number, got 1e999"},
        {"overflowing negative number", R"({"a": {"b": [1, 2, -1e400]}})",
         "/a/b/2: expected a finite number, got -1e400"},
        {"overflow after a finished array", R"({"l": [[1], [2, 1e999]]})",
         "/l/1/1: expected a finite number, got 1e999"},
        {"overflow in an escaped key", R"({"a/b": 1e999})",
         "/a~1b: expected a finite number, got 1e999"},
        {"overflowing document", "1e999", "/: expected a finite number, got 1e999"},
        // The array that would be one level too deep is the 129th, at 128 indexes in.
        {"nesting too deep", deep,
         deepPath + ": expected at most 128 nested objects and arrays, got deeper"},
    };
    for (const Case& c : cases) {
        write("Broken.json", c.text);
        Resources::clearCache();
        EXPECT_EQ(errorOf([] { Resources::loadJson("Broken.json"); }),
                  (root_ / "Broken.json").string() + ": " + c.message)
            << c.name;
    }
}

TEST_F(ResourcesTest, AnOverflowingNumberStopsTheTypedScanWithAContentError) {
    // The type matches and the bad number sits in another field, so the scan must report a fault
    // anywhere in the document.
    write("GameData.json", R"({"type": "GameData", "timeScale": 1e999})");
    EXPECT_EQ(
        errorOf([] { Resources::loadAll("GameData"); }),
        (root_ / "GameData.json").string() + ": /timeScale: expected a finite number, got 1e999");
}

TEST_F(ResourcesTest, ParsedDocumentsKeepEveryValue) {
    // The key "a" appears twice and the later string replaces the whole earlier array.
    // 18446744073709551615 is the largest unsigned 64-bit value and must stay an integer, since a
    // double would round it.
    write("Doc.json", R"({"a": [1, -2, 3000000000, 1.5, "x", true, null, {"b": [[]], "c": {}}],
                         "a": "last wins", "d": {"e": 18446744073709551615}})");
    nlohmann::json expected = {{"a", "last wins"}, {"d", {{"e", 18446744073709551615ull}}}};
    EXPECT_EQ(Resources::loadJson("Doc.json"), expected);
    // The array replaced above gets a document of its own here, so its values are really compared,
    // against the library's direct parse.
    write("List.json", R"([1, -2, 3000000000, 1.5, "x", true, null, {"b": [[]], "c": {}}])");
    EXPECT_EQ(Resources::loadJson("List.json"),
              nlohmann::json::parse(R"([1, -2, 3000000000, 1.5, "x", true, null,
                                        {"b": [[]], "c": {}}])"));
}

TEST_F(ResourcesTest, OnlyRegularFilesOfASaneSizeAreRead) {
    fs::create_directories(root_ / "Folder.json");
    EXPECT_EQ(errorOf([] { Resources::loadJson("Folder.json"); }),
              (root_ / "Folder.json").string() + ": expected a regular file");
    write("Huge.json", "{}");
    // Grows the file to one byte over the limit without writing the content out. The padding after
    // {} is zero bytes, which are not valid JSON, so getting the size message shows that the size
    // is checked before parsing.
    fs::resize_file(root_ / "Huge.json", Resources::kMaxFileBytes + 1);
    EXPECT_EQ(errorOf([] { Resources::loadJson("Huge.json"); }),
              (root_ / "Huge.json").string() + ": expected at most " +
                  std::to_string(Resources::kMaxFileBytes) + " bytes, got " +
                  std::to_string(Resources::kMaxFileBytes + 1) + " or more");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A kept content file is handed out again while it stays as it was, and read again once its
// text changes: at once (same size, same second), long after (its time moved), or to a broken
// file, which still names itself.
TEST_F(ResourcesTest, AKeptContentFileIsReadAgainOnlyOnceItChanges) {
    using namespace std::chrono_literals;
    const fs::path file = root_ / "level.json";
    write("level.json", R"({"depth": 3})");
    // The comparisons of these results compare pointers: equal means the very same document was
    // handed out, not just equal content.
    auto first = Resources::cachedFile(file);
    EXPECT_EQ(Resources::cachedFile(file), first) << "unchanged: the same document";

    // One digit replaces another, so the size is the same and the file time may be too. Size and
    // time alone could miss this change.
    write("level.json", R"({"depth": 4})");
    auto second = Resources::cachedFile(file);
    EXPECT_EQ((*second)["depth"], 4) << "same size, written just now";
    EXPECT_EQ((*first)["depth"], 3) << "a document handed out stays as it was";

    // Long settled: the size and time alone tell, whether or not they moved.
    fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
    // The time was moved back an hour but the text was not touched, so the value is still 4; the
    // next call must then return this same document.
    auto settled = Resources::cachedFile(file);
    EXPECT_EQ((*settled)["depth"], 4);
    EXPECT_EQ(Resources::cachedFile(file), settled);
    // The new text is one byte longer, and the time set below differs from the settled one as
    // well.
    write("level.json", R"({"depth": 12})");
    fs::last_write_time(file, fs::file_time_type::clock::now() - 30min);
    EXPECT_EQ((*Resources::cachedFile(file))["depth"], 12);

    write("level.json", R"({"depth": )");
    EXPECT_NE(errorOf([&] { Resources::cachedFile(file); }).find("level.json"), std::string::npos);
    fs::remove(file);
    EXPECT_NE(errorOf([&] { Resources::cachedFile(file); }).find("file not found"),
              std::string::npos);
}

}  // namespace
}  // namespace engine
