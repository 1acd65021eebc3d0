// Device, Android bridge and file helpers of the studio kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DataDir.h"
#include "engine/core/LogCapture.h"
#include "framework/utility/Extensions.h"
#include "platform/AndroidBridge.h"
#include "platform/Device.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using framework::Extensions;
using platform::AndroidBridge;

// The data directory, the device state and the record of bridge calls are reached through static
// functions and shared by the whole process. They are therefore set up before each test and
// cleared afterwards, so that calls or an offline state from one test do not show up in the next.
class DeviceHelpers : public testing::Test {
  protected:
    void SetUp() override {
        engine::DataDir::set(dir_);
        platform::Device::reset();
        AndroidBridge::reset();
    }
    void TearDown() override {
        platform::Device::reset();
        AndroidBridge::reset();
        // Withdraws the request made by the quit test, which would otherwise still stand when
        // later tests run.
        engine::Application::resetQuit();
    }
    testsupport::TempDir temp_{"extensions-device"};
    // Initialised from temp_, so it must stay declared after it: members are built in declaration
    // order.
    const fs::path dir_ = temp_.path();
};

TEST_F(DeviceHelpers, DeviceIdAsksTheSecureSettingsThroughTheActivityAndReleasesAll) {
    std::string id = Extensions::DeviceID();
    EXPECT_EQ(id, platform::Device::id());
    EXPECT_TRUE(platform::Device::isValidId(id));
    // Each entry is the target, the method and its arguments. An object returned by one call
    // appears in later ones under the name of the call that made it, such as "getContext()", so
    // the list also proves how the calls are chained.
    std::vector<AndroidBridge::Call> expected{
        {AndroidBridge::kActivityHost, "getContext", {}},
        {"getContext()", "getContentResolver", {}},
        {"android.provider.Settings$Secure", "getString", {"getContentResolver()", "android_id"}},
    };
    EXPECT_EQ(AndroidBridge::calls(), expected);
    // The objects obtained on the way must be released by the time DeviceID returns, not merely
    // the last one.
    EXPECT_EQ(AndroidBridge::liveObjects(), 0u);
}

TEST_F(DeviceHelpers, CallExternalAndroidCallsTheActivityAndGivesTheTypedResult) {
    Extensions::CallExternalAndroid("share", std::string("Level 12"), 3);
    // No answer has been set up for the method, so the typed call gives the default value of its
    // type.
    EXPECT_EQ(Extensions::CallExternalAndroid<int>("batteryLevel"), 0);
    EXPECT_EQ(Extensions::CallExternalAndroid<std::string>("locale"), "");
    const auto& calls = AndroidBridge::calls();
    // Each call first fetches the context and then invokes the method on it. Three calls make six
    // entries, with the requested methods at the odd indexes 1, 3 and 5.
    ASSERT_EQ(calls.size(), 6u);
    // Arguments are recorded as text, so the int 3 appears as "3".
    EXPECT_EQ(calls[1], (AndroidBridge::Call{"getContext()", "share", {"Level 12", "3"}}));
    EXPECT_EQ(calls[3].method, "batteryLevel");
    EXPECT_EQ(calls[5].method, "locale");
    EXPECT_EQ(AndroidBridge::liveObjects(), 0u);
}

TEST_F(DeviceHelpers, CheckNetFollowsThePlatformsReachability) {
    EXPECT_TRUE(Extensions::CheckNet());
    platform::Device::setInternetReachable(false);  // what --offline does
    EXPECT_FALSE(Extensions::CheckNet());
}

TEST_F(DeviceHelpers, QuitAsksTheApplication) {
    ASSERT_FALSE(engine::Application::quitRequested());
    Extensions::Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// ---- files ----

class FileHelpers : public testing::Test {
  protected:
    // Creates missing parent directories first, because opening a file for writing does not create
    // them. The stream is a temporary, so the file is written and closed by the end of the
    // statement.
    void touch(const fs::path& rel) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << "x";
    }
    std::string at(const fs::path& rel) const { return (root_ / rel).string(); }
    // Turns relative names into the full path strings that the helpers return, keeping their order
    // so that results can be compared as sequences.
    std::vector<std::string> at(const std::vector<std::string>& rels) const {
        std::vector<std::string> out;
        for (const auto& r : rels) {
            out.push_back(at(r));
        }
        return out;
    }
    testsupport::TempDir temp_{"extensions-files"};
    // Just a path at this point: the directory comes into being with the first touch. It depends
    // on temp_ and so must follow it.
    const fs::path root_ = temp_.path() / "tree";
};

TEST_F(FileHelpers, FindFilePrefersTheDirectoryOverItsSubdirectories) {
    touch("a/deep/target.json");
    touch("b/target.txt");
    touch("target.png");
    touch("other.target");
    // The file directly in the root wins over the two in subdirectories. "other.target" is no
    // match, since target is merely its extension there.
    EXPECT_EQ(Extensions::FindFile("target", root_.string()), at("target.png"));
    fs::remove(root_ / "target.png");
    // a/deep lies one level lower than b, yet it comes first because a is searched to the bottom
    // before b is opened.
    EXPECT_EQ(Extensions::FindFile("target", root_.string()), at("a/deep/target.json"))
        << "subdirectories in name order, each searched fully before the next";
    fs::remove_all(root_ / "a");
    EXPECT_EQ(Extensions::FindFile("target", root_.string()), at("b/target.txt"));
}

TEST_F(FileHelpers, FindFileComparesTheNameWithoutItsLastExtensionExactly) {
    touch("archive.tar.gz");
    touch("Readme.md");
    touch(".hidden");
    touch("plain");
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    // Only the last extension is dropped, so archive.tar.gz is found as "archive.tar" and not as
    // "archive". Case counts too: "readme" does not find Readme.md.
    const Case cases[] = {
        {"archive.tar", at("archive.tar.gz")},
        {"archive", std::nullopt},
        {"Readme", at("Readme.md")},
        {"readme", std::nullopt},
        {"", at(".hidden")},
        {"plain", at("plain")},
        {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::FindFile(c.name, root_.string()), c.found) << c.name;
    }
}

TEST_F(FileHelpers, FindFileOfAMissingDirectoryWarnsAndFindsNothing) {
    engine::LogCapture log;
    // A missing start directory gives an empty result and a warning, not an exception.
    EXPECT_EQ(Extensions::FindFile("x", (root_ / "nowhere").string()), std::nullopt);
    EXPECT_TRUE(log.contains("is not a directory"));
}

TEST_F(FileHelpers, GetFilesRecursivelyGoesBreadthFirstWithTheWildcard) {
    touch("z.txt");
    touch("a.txt");
    touch("b.log");
    touch("sub1/deeper/d.txt");
    touch("sub1/c.txt");
    touch("sub2/e.txt");
    touch("sub2/notes");
    struct Case {
        const char* pattern;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"*.txt", {"a.txt", "z.txt", "sub1/c.txt", "sub2/e.txt", "sub1/deeper/d.txt"}},
        {"*",
         {"a.txt", "b.log", "z.txt", "sub1/c.txt", "sub2/e.txt", "sub2/notes",
          "sub1/deeper/d.txt"}},
        {"*.*",
         {"a.txt", "b.log", "z.txt", "sub1/c.txt", "sub2/e.txt", "sub2/notes",
          "sub1/deeper/d.txt"}},
        {"?.txt", {"a.txt", "z.txt", "sub1/c.txt", "sub2/e.txt", "sub1/deeper/d.txt"}},
        {"?.t?t", {"a.txt", "z.txt", "sub1/c.txt", "sub2/e.txt", "sub1/deeper/d.txt"}},
        {"*o*", {"b.log", "sub2/notes"}},
        {"b.*", {"b.log"}},
        {"*.TXT", {}},
        {"notes", {"sub2/notes"}},
        {"note", {}},
        {"??.txt", {}},
    };
    for (const Case& c : cases) {
        // Order is part of the check: files of one level by name, then those of the next.
        // sub2/e.txt therefore precedes sub1/deeper/d.txt.
        EXPECT_EQ(Extensions::GetFilesRecursively(root_.string(), c.pattern), at(c.files))
            << c.pattern;
    }
    EXPECT_TRUE(Extensions::GetFilesRecursively((root_ / "missing").string(), "*").empty());
    // Starting from a file instead of a directory also gives an empty list.
    EXPECT_TRUE(Extensions::GetFilesRecursively(at("a.txt"), "*").empty());
}

TEST_F(FileHelpers, WalksDoNotFollowLinksToDirectories) {
    touch("real/inside.txt");
    touch("target.txt");
    // If this link were followed, inside.txt would be listed a second time under link.
    fs::create_directory_symlink(root_ / "real", root_ / "link");
    fs::create_directory_symlink(root_, root_ / "real/loop");  // a cycle a naive walk never leaves
    // A link to a file, unlike one to a directory, is treated as a file and listed under its own
    // name.
    fs::create_symlink(root_ / "target.txt", root_ / "alias.txt");
    EXPECT_EQ(Extensions::GetFilesRecursively(root_.string(), "*.txt"),
              at({"alias.txt", "target.txt", "real/inside.txt"}));
    EXPECT_EQ(Extensions::FindFile("inside", root_.string()), at("real/inside.txt"));
    EXPECT_EQ(Extensions::FindFile("alias", root_.string()), at("alias.txt"));
}

TEST(Md5Hash, PublishedVectorsAndNonAsciiAsQuestionMarks) {
    // A few of the published vectors; the platform digest has the whole suite.
    struct Case {
        std::string text, hash;
    };
    // The last text is 80 bytes long, more than the 64 bytes of one MD5 block, so the digest has
    // to carry its state from one block to the next.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::CalculateMD5Hash(c.text), c.hash) << c.text;
    }
    // One question mark per character, whatever its length in UTF-8; stray bytes one each.
    const char* sameAsQuestionMarks[][2] = {
        {"caf\xC3\xA9", "caf?"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "??"},
        {"a\xFF"
         "b\x80",
         "a?b?"},
        {"\xC3", "?"},
    };
    // Equal hashes mean equal bytes went into the digest. The two-byte é becomes one question
    // mark, and the three-byte and four-byte characters after it become one each. The literal with
    // FF is split in two because the b that follows would otherwise be read as another hex digit.
    for (auto& pair : sameAsQuestionMarks) {
        EXPECT_EQ(Extensions::CalculateMD5Hash(pair[0]), Extensions::CalculateMD5Hash(pair[1]))
            << pair[1];
    }
}

}  // namespace
