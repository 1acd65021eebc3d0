/*
 * Checks where RemoteConfig values come from and when it reports that it is ready. Values are
 * loaded from a JSON file or set one by one, and a key without a usable value gives the caller's
 * default. loadFile() has three outcomes here: true, false with a log line, or a Refused exception
 * for oversized input. The fetch is separate from the loading and ends on a step of the engine
 * loop, once its delay has passed.
 */
#include <string>

#include "PlatformTest.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

using RemoteConfigTest = PlatformTest;

TEST_F(RemoteConfigTest, UnusableFilesAreLoggedAndEveryKeyKeepsItsDefault) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        const char* problem;
        bool folder = false;  // a folder of that name instead of a file
    };
    const Case cases[] = {
        {"missing.json", nullptr, "cannot be read"},
        {"malformed.json", R"({"FreeHint": "2",)", "not valid JSON"},
        {"array.json", R"(["FreeHint", "2"])", "expected an object of key -> value, found array"},
        {"text.json", R"("FreeHint")", "expected an object of key -> value, found string"},
        {"empty.json", "", "not valid JSON"},
        {"folder", nullptr, "cannot be read", true},
    };
    // Each round starts from a reset, so no value or state is carried over from the file before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::reset();
        std::filesystem::path file = dir_ / c.name;
        if (c.content) {
            writeFile(file, c.content);
        } else if (c.folder) {
            std::filesystem::create_directory(file);
        }
        engine::LogCapture log;
        EXPECT_FALSE(RemoteConfig::loadFile(file));
        EXPECT_EQ(RemoteConfig::getValue("FreeHint", "1"), "1");
        // The message names the file and the problem, and comes once for the load; the lookup
        // above adds no second one.
        EXPECT_EQ(log.count(file.string() + ": " + c.problem), 1u);
    }
}

// Read in chunks up to the limit: a file past it, or a device that never ends, is refused with
// one line and changes nothing; a file of exactly the limit is read.
TEST_F(RemoteConfigTest, FilesOverTheSizeLimitOrWithoutEndAreRefused) {
    const std::string value = R"({"FreeHint": "2"})";
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::size_t size;  // padded with spaces to this many bytes; 0: an existing file
        bool taken;
    };
    const Case cases[] = {
        {"at the limit", dir_ / "full.json", RemoteConfig::kMaxFileBytes, true},
        {"one byte over", dir_ / "over.json", RemoteConfig::kMaxFileBytes + 1, false},
        {"a device without end", "/dev/zero", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::reset();
        if (c.size > 0) {
            // Spaces after the closing brace are valid JSON, so the size grows while the content
            // stays good. The file at the limit and the one a byte over differ only in length,
            // which leaves size as the sole reason for a refusal.
            writeFile(c.file, value + std::string(c.size - value.size(), ' '));
        }
        if (c.taken) {
            EXPECT_TRUE(RemoteConfig::loadFile(c.file));
            EXPECT_EQ(RemoteConfig::getValue("FreeHint", "1"), "2");
            continue;
        }
        // Refusal is an exception, not a false result, so reaching the line after the call is
        // itself a failure. /dev/zero never reports an end, so this case would hang if the reading
        // had no bound.
        try {
            RemoteConfig::loadFile(c.file);
            ADD_FAILURE() << "taken";
        } catch (const RemoteConfig::Refused& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Remote configuration " + c.file.string() +
                          ": larger than 1 MiB (or it never ends); not read");
        }
        EXPECT_EQ(RemoteConfig::getValue("FreeHint", "1"), "1");
    }
}

// Scalars are turned into text, and a whole number loses its fraction: 3.0 reads as "3". Null,
// lists and objects have no such text, so they are logged and the default is used, without
// spoiling the other keys of the file.
TEST_F(RemoteConfigTest, GoodFileGivesTextForStringsNumbersAndBooleans) {
    writeFile(dir_ / "remote.json", R"({
        "name": "spring", "FreeHint": 2, "below": -3, "big": 12345678901, "ratio": 0.25,
        "whole": 3.0, "GoogleBackfill": true, "off": false, "nothing": null, "list": [1],
        "nested": {"a": 1}
    })");
    engine::LogCapture log;
    ASSERT_TRUE(RemoteConfig::loadFile(dir_ / "remote.json"));

    const std::pair<const char*, const char*> expected[] = {
        {"name", "spring"},         {"FreeHint", "2"},  {"below", "-3"},
        {"big", "12345678901"},     {"ratio", "0.25"},  {"whole", "3"},
        {"GoogleBackfill", "true"}, {"off", "false"},   {"nothing", "dflt"},
        {"list", "dflt"},           {"nested", "dflt"}, {"absent", "dflt"},
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(RemoteConfig::getValue(key, "dflt"), text) << key;
    }
    EXPECT_TRUE(log.contains("\"nothing\" is null"));
    EXPECT_TRUE(log.contains("\"list\" is array"));
    EXPECT_TRUE(log.contains("\"nested\" is object"));

    // A value set by hand replaces the one loaded from the file.
    RemoteConfig::setValue("FreeHint", "5");
    EXPECT_EQ(RemoteConfig::getValue("FreeHint", "1"), "5");
}

// The 0.5 s delay is bracketed: 27 frames are 0.45 s and too early, 33 frames are 0.55 s and
// enough. With the time scale at 0, a delay measured in game time would never end.
TEST_F(RemoteConfigTest, ReportsInitialisedOnTheLoopAfterTheFetchDelayInUnscaledTime) {
    engine::Engine e;           // 1/60 s frames
    engine::Time::setScale(0);  // the delay must not depend on game time
    RemoteConfig::setFetchDelay(0.5f);
    int early = 0;
    RemoteConfig::onInitialized([&] { ++early; });
    RemoteConfig::startFetch();
    // A second start while the first is running must neither restart the delay nor report twice.
    RemoteConfig::startFetch();

    e.runFrames(27);  // 0.45 s
    EXPECT_FALSE(RemoteConfig::isInitialized());
    EXPECT_EQ(early, 0);
    e.runFrames(6);  // 0.55 s
    EXPECT_TRUE(RemoteConfig::isInitialized());
    EXPECT_EQ(early, 1);

    int late = 0;
    // A listener added after the fetch has ended is still told, on the next frame.
    RemoteConfig::onInitialized([&] { ++late; });
    EXPECT_EQ(late, 0) << "delivered on the loop, not inside the call";
    e.frame();
    EXPECT_EQ(late, 1);
    // One more second of frames shows that neither listener is called again.
    e.runFrames(60);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

// Even with no delay set, the result does not arrive inside startFetch(). Callers can rely on the
// callback coming from the loop, after their own code has finished.
TEST_F(RemoteConfigTest, WithoutDelayTheFetchEndsAtTheNextLoopStep) {
    engine::Engine e;
    bool ready = false;
    RemoteConfig::onInitialized([&] { ready = true; });
    RemoteConfig::startFetch();
    EXPECT_FALSE(RemoteConfig::isInitialized());
    e.frame();
    EXPECT_TRUE(RemoteConfig::isInitialized());
    EXPECT_TRUE(ready);
}

}  // namespace
}  // namespace platform
