/*
 * Covers the device id, the reachability flag and the static calls of the Android bridge. The id
 * lives in a file in the data folder and is also remembered in memory, so Device::reset() is what
 * makes the next id() read the file again.
 */
#include <string>

#include "PlatformTest.h"
#include "engine/core/LogCapture.h"
#include "platform/AndroidBridge.h"

namespace platform {
namespace {

using DeviceTest = PlatformTest;

// Reading with >> skips leading white space and stops at the next, so a final newline does not
// matter. A missing or empty file gives an empty string.
std::string trimmedFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string s;
    in >> s;
    return s;
}

TEST_F(DeviceTest, IdIsMadeOnceAndKeptInTheDataFolder) {
    std::string first = Device::id();
    EXPECT_TRUE(Device::isValidId(first)) << first;
    EXPECT_EQ(trimmedFile(dir_ / Device::kIdFileName), first);

    Device::reset();  // as a new run of the game would
    EXPECT_EQ(Device::id(), first);

    std::filesystem::create_directories(dir_ / "other");
    // There is no Device::reset() here: the remembered id must not outlive a change of folder.
    engine::DataDir::set(dir_ / "other");
    EXPECT_NE(Device::id(), first) << "another install, another device id";
}

TEST_F(DeviceTest, CorruptOrEmptyIdFileIsReplacedWithAWarning) {
    // The near misses each break one rule: upper-case letters, 31 characters, 33 characters, and a
    // space in the middle.
    const char* contents[] = {
        "",
        "\n\n",
        "not an id",
        "0123456789abcdef0123456789ABCDEF",
        "0123456789abcdef0123456789abcde",
        "0123456789abcdef0123456789abcdef0",
        "0123456789abcdef 0123456789abcdef",
    };
    const std::filesystem::path file = dir_ / Device::kIdFileName;
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        Device::reset();
        writeFile(file, content);
        engine::LogCapture log;
        std::string id = Device::id();
        EXPECT_TRUE(Device::isValidId(id)) << id;
        EXPECT_TRUE(log.contains("Device id file " + file.string()));
        EXPECT_EQ(trimmedFile(file), id);
        // The replacement has to be readable in its turn, or each new run would get another id.
        Device::reset();
        EXPECT_EQ(Device::id(), id);
    }
}

TEST_F(DeviceTest, StoredIdWithTrailingNewlineIsKept) {
    const std::string id = "00112233445566778899aabbccddeeff";
    writeFile(dir_ / Device::kIdFileName, id + "\n");
    engine::LogCapture log;
    EXPECT_EQ(Device::id(), id);
    EXPECT_FALSE(log.contains("Device id"));
}

TEST_F(DeviceTest, ReachabilityIsOnUntilToldOtherwise) {
    EXPECT_TRUE(Device::isInternetReachable());
    Device::setInternetReachable(false);
    EXPECT_FALSE(Device::isInternetReachable());
}

TEST_F(DeviceTest, AndroidBridgeLogsEachCallAndGivesEmptyResults) {
    // A type with no text form of its own; the log shows it as <object>.
    struct Resolver {};
    engine::LogCapture log;
    AndroidBridge::callStatic("com.example.Bridge", "vibrate", 40, true);
    std::string id = AndroidBridge::getStaticString("android.provider.Settings$Secure", "getString",
                                                    Resolver{}, "android_id");
    // This call yields nothing even for android_id, unlike AndroidBridge::call on the class
    // reference.
    EXPECT_EQ(id, "");
    EXPECT_TRUE(log.contains("com.example.Bridge.vibrate(40, true)"));
    EXPECT_TRUE(log.contains("android.provider.Settings$Secure.getString(<object>, android_id)"));
}

}  // namespace
}  // namespace platform
