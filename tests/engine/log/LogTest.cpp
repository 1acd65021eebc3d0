/*
 * Checks where log lines end up: in a LogCapture in memory, on stderr and in a log file. The sinks
 * are set through Log::configure, whose settings are shared by the whole process, so tests that
 * name a file call it again with an empty path before they end. Stderr is caught with gtest's own
 * capture, which has to be started before the lines are logged and collected afterwards.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads through a stream of its own, so it sees only what the logger has already handed to the
// file. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, CaptureSeesEveryLevelWithTheBareText) {
    LogCapture capture;
    Log::debug("level {} loaded", 3);
    Log::info("plain info");
    Log::warn("{} of {}", "two", 2);
    // Given as a string_view with no arguments, the text is not treated as a format, so its braces
    // come through unchanged.
    Log::error(std::string_view("braces {} stay as written"));

    std::vector<LogLine> lines = capture.lines();
    // An assert, because the lines below index up to 3 and would read past the end of a shorter
    // vector.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, spdlog::level::debug);
    EXPECT_EQ(lines[0].text, "level 3 loaded");
    EXPECT_EQ(lines[1].level, spdlog::level::info);
    EXPECT_EQ(lines[1].text, "plain info");
    EXPECT_EQ(lines[2].level, spdlog::level::warn);
    EXPECT_EQ(lines[2].text, "two of 2");
    EXPECT_EQ(lines[3].level, spdlog::level::err);
    EXPECT_EQ(lines[3].text, "braces {} stay as written");
}

TEST(Log, ContainsCountAndClear) {
    LogCapture capture;
    Log::info("combo x2");
    Log::info("combo x3");
    Log::info("hint used");
    EXPECT_TRUE(capture.contains("hint"));
    EXPECT_FALSE(capture.contains("revive"));
    EXPECT_EQ(capture.count("combo"), 2u);
    capture.clear();
    EXPECT_EQ(capture.count("combo"), 0u);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(Log, CapturesSeeOnlyTheirOwnLifetime) {
    LogCapture outer;
    Log::info("before");
    {
        LogCapture inner;
        Log::info("during");
        EXPECT_FALSE(inner.contains("before"));
        EXPECT_TRUE(inner.contains("during"));
    }
    Log::info("after");
    // The outer capture has all three lines: the inner one took a copy of "during" without keeping
    // it from the outer.
    EXPECT_EQ(outer.lines().size(), 3u);
}

TEST(Log, ConsoleShowsWarningsAndUpByDefault) {
    // Sets the defaults first, as a console threshold chosen by another test in the same process
    // would otherwise still hold.
    Log::configure({});
    testing::internal::CaptureStderr();
    Log::info("quiet info line");
    Log::debug("quiet debug line");
    Log::warn("loud warning line");
    Log::error("loud error line");
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("quiet"), std::string::npos) << console;
    EXPECT_NE(console.find("loud warning line"), std::string::npos) << console;
    EXPECT_NE(console.find("loud error line"), std::string::npos) << console;
}

TEST(Log, FileGetsEveryLevelUntilUnconfigured) {
    std::string tmpl = (fs::temp_directory_path() / "slotsort-log-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer,
    // and tmpl names the new directory from here on.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path file = fs::path(tmpl) / Log::kFileName;

    // The level applies to the console alone: the file still takes the debug line, while the
    // warning stays off stderr.
    Log::configure(file, spdlog::level::err);
    testing::internal::CaptureStderr();
    Log::debug("debug to file");
    Log::warn("warning to file");
    std::string console = testing::internal::GetCapturedStderr();
    // The file is dropped before the next line is logged, so that line has nowhere to land and its
    // absence can be checked.
    Log::configure({});
    Log::info("after the file was dropped");

    std::string text = readFile(file);
    EXPECT_NE(text.find("debug to file"), std::string::npos) << text;
    EXPECT_NE(text.find("warning to file"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the file"), std::string::npos) << text;
    // The console threshold was raised to errors.
    EXPECT_EQ(console.find("warning to file"), std::string::npos) << console;
    fs::remove_all(tmpl);
}

TEST(Log, UnwritableFileIsReportedAndLoggingGoesOn) {
    LogCapture capture;
    testing::internal::CaptureStderr();
    // Nothing can be created under /proc, so opening fails whatever rights the test runs with.
    Log::configure("/proc/definitely/not/here/slotsort.log");
    Log::warn("still logging");
    // Ends the stderr capture; the text is thrown away because the LogCapture holds what is
    // checked.
    testing::internal::GetCapturedStderr();
    Log::configure({});
    EXPECT_TRUE(
        capture.contains("Cannot open the log file /proc/definitely/not/here/slotsort.log"));
    EXPECT_TRUE(capture.contains("still logging"));
}

TEST(Log, LinesFromManyThreadsAreAllCaptured) {
    LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Log::debug("thread {} line {}", t, i);
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    // The threads are joined by now, so the count is final: 4 * 500 = 2000. Line numbers stop at
    // 499, so the text searched for next cannot also match a longer number.
    EXPECT_EQ(capture.count("thread "), static_cast<std::size_t>(kThreads * kLines));
    EXPECT_EQ(capture.count("thread 2 line 499"), 1u);
}

TEST(Log, LoggerIsTheNamedSlotsortLogger) {
    EXPECT_EQ(Log::logger().name(), "slotsort");
    // Compares addresses: spdlog's registry must hold the very logger that Log uses, not another
    // of the same name.
    EXPECT_EQ(spdlog::get("slotsort").get(), &Log::logger());
}

// Quiet lines may wait in the file's buffer, but a warning goes to the file at once, with every
// line before it, in order — what a crash right after it must not lose.
TEST(Log, AWarningReachesTheFileAtOnceWithTheLinesBeforeIt) {
    std::string tmpl = (fs::temp_directory_path() / "slotsort-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path file = fs::path(tmpl) / Log::kFileName;
    Log::configure(file, spdlog::level::off);
    for (int i = 0; i < 3; ++i) {
        Log::info("quiet line {}", i);
    }
    // Nothing but this warning pushes the lines out, as the file is read before the logger is
    // configured again.
    Log::warn("the warning");
    std::string text = readFile(file);  // read while the file is still configured
    Log::configure({});
    size_t last = 0;
    for (const char* line : {"quiet line 0", "quiet line 1", "quiet line 2", "the warning"}) {
        size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line << " missing from:\n" << text;
        // Each line must be found no earlier than the one before it, which checks the order as
        // well as the presence.
        EXPECT_GE(at, last) << line;
        last = at;
    }
    fs::remove_all(tmpl);
}

}  // namespace
}  // namespace engine
