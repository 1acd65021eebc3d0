/*
 * Feeds argument lists to the option parser in process, with no window or engine started, and
 * checks what comes back. An accepted line yields filled options, which the tests compare field by
 * field; a refused one yields no options, an exit code of 2 and a one-line message. Each test
 * usually pairs a few accepted lines with a table of refused ones, run through a shared helper.
 * Options that exclude each other are tested beside the option they belong to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;
using app::CommandLine;

// Builds an argv as main would receive it and keeps the parser's streams off the console. The
// error text is copied out only if the caller passes a string for it; ordinary output is dropped.
CommandLine::Result parse(const std::vector<std::string>& args, std::string* err = nullptr) {
    // The program name fills argv[0], so the case's own arguments start at index 1.
    std::vector<const char*> argv{"slotsort"};
    for (const auto& a : args) {
        // These pointers borrow from the strings in args, which must outlive the parse call; they
        // do, as args belongs to the caller.
        argv.push_back(a.c_str());
    }
    std::ostringstream out, errStream;
    auto r = CommandLine::parse(static_cast<int>(argv.size()), argv.data(), out, errStream);
    if (err) {
        *err = errStream.str();
    }
    return r;
}

// A command line the program must refuse: exit status 2 and a message naming the problem.
struct Refused {
    // The arguments without the program name, which parse adds.
    std::vector<std::string> args;
    // Text that must occur somewhere in the error message, so a case can pin a single option name
    // or a whole sentence.
    std::string mentions;
};

// Runs every case even after one fails, since it uses EXPECT and not ASSERT. Each failure is
// labelled with the joined arguments, because the table itself gives no line to point at.
void expectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        std::string err;
        auto r = parse(c.args, &err);
        std::string line;
        for (const auto& a : c.args) {
            line += a + " ";
        }
        EXPECT_FALSE(r.options) << line;
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << line << ": " << err;
        // One short line: no second line, no number of hundreds of digits.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << line << ": " << err;
        // The 500-digit --frames case would break this limit if the message quoted the value
        // whole; it has to be cut short with dots.
        EXPECT_LT(err.size(), 160u) << line << ": " << err;
    }
}

// A unique scratch folder, removed afterwards.
class CommandLineFolder : public testing::Test {
  protected:
    apptest::TempFolder scratch_;
    // A reference into scratch_, which must stay declared first: members are initialised in
    // declaration order.
    const fs::path& dir_ = scratch_.path();
};

TEST_F(CommandLineFolder, ReadsEveryOption) {
    // The test creates none of these paths itself: unlike a --script file, they need not exist
    // when the line is parsed.
    const std::string data = (dir_ / "data").string(), shot = (dir_ / "s.png").string(),
                      content = (dir_ / "content").string();
    auto r = parse({"--data-dir", data, "--seed", "42", "--headless", "--frames", "12", "--size",
                    "720x1280", "--screenshot", shot, "--gallery", "--remote-config", "rc.json",
                    "--offline", "--content", content});
    // ASSERT rather than EXPECT, as the next line dereferences the options.
    ASSERT_TRUE(r.options);
    const app::AppOptions& o = *r.options;
    EXPECT_EQ(o.dataDir->string(), data);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_EQ(o.screenshot->string(), shot);
    EXPECT_TRUE(o.gallery);
    EXPECT_EQ(o.remoteConfig->string(), "rc.json");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.content->string(), content);
}

TEST(CommandLine, NumbersTakeTheirWholeRange) {
    // The largest unsigned and signed 32-bit values, 2^32 - 1 and 2^31 - 1. A seed one higher,
    // 4294967296, is among the refused values below.
    auto r = parse({"--seed", "4294967295", "--frames", "2147483647", "--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(*r.options->seed, 4294967295u);
    EXPECT_EQ(r.options->frames, 2147483647);
    // The seed is optional, so comparing it with 0u also proves it was set; an absent seed would
    // compare unequal.
    EXPECT_EQ(parse({"--seed", "0"}).options->seed, 0u);
    EXPECT_EQ(parse({"--autoplay", "1"}).options->autoplay, 1);
}

TEST(CommandLine, DefaultsAreAPortraitWindowUntilClosed) {
    auto r = parse({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->width, 540);
    EXPECT_EQ(r.options->height, 960);
    EXPECT_FALSE(r.options->sizeGiven);
    EXPECT_EQ(r.options->frames, 0);
    EXPECT_FALSE(r.options->seed);
    EXPECT_FALSE(r.options->screenshot);
}

TEST(CommandLine, BadValuesStopWithStatusTwoAndSayWhy) {
    // Numbers too large for the type, such as 1e999 or twenty nines, must be refused and not
    // clamped or wrapped. A size fails in two ways: 540x960x2 has the wrong shape, while -540x960
    // has the right shape and fails on range. Giving an option twice is refused too, as is an
    // empty folder name.
    expectRefused({
        {{"--size", "199x960"}, "between 200 and 4096"},
        {{"--size", "540x4097"}, "between 200 and 4096"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--size", "axb"}, "WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "between 200 and 4096"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "many"}, "--seed"},
        {{"--bogus"}, "--bogus"},
        {{"--seed", "1e999"}, "--seed wants a whole number from 0 to 4294967295; got '1e999'"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed wants a whole number"},
        {{"--frames", "99999999999999999999"},
         "--frames wants a whole number from 0 to 2147483647; got '99999999999999999999'"},
        {{"--frames", "1e999"}, "--frames wants a whole number"},
        {{"--frames", "-1e308"}, "--frames wants a whole number"},
        {{"--frames", "1.5"}, "--frames wants a whole number"},
        {{"--frames", std::string(500, '9')}, "got '999999999999999999999999...'"},
        {{"--frames", "1", "--frames", "2"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--content", ""}, "--content wants a folder"},
    });
}

TEST(CommandLine, SizeAcceptsTheLimits) {
    int w = 0, h = 0;
    std::string why;
    // Calls the size parser directly, with width and height returned through references. Both ends
    // of the range, 200 and 4096, are included.
    EXPECT_TRUE(CommandLine::parseSize("200x4096", w, h, why));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 4096);
    // The separator may be a capital X as well.
    EXPECT_TRUE(CommandLine::parseSize("1080X1920", w, h, why));
    EXPECT_EQ(h, 1920);
}

TEST_F(CommandLineFolder, ScriptTakesAFileOrStandardInputAndNoFrameOrPictureOptions) {
    auto piped = parse({"--headless", "--script", "-"});
    ASSERT_TRUE(piped.options);
    // The dash is kept as it stands in the options, not turned into a path.
    EXPECT_EQ(*piped.options->script, "-");
    EXPECT_FALSE(parse({}).options->script);

    // A folder is refused with the same words as a missing file, so existing is not enough for a
    // script path.
    expectRefused({
        {{"--script", (dir_ / "missing.txt").string()}, "no such file"},
        {{"--script", dir_.string()}, "no such file"},
        {{"--script", "-", "--frames", "5"}, "--frames"},
        {{"--script", "-", "--screenshot", "a.png"}, "--screenshot"},
    });
}

TEST(CommandLine, AutoplayTakesALevelCountAndNoOtherWayToRun) {
    auto r = parse({"--headless", "--autoplay", "8", "--seed", "3"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->autoplay, 8);
    // Zero means no autoplay was asked for, which is why an explicit --autoplay 0 is refused
    // below.
    EXPECT_EQ(parse({}).options->autoplay, 0);

    expectRefused({
        {{"--autoplay", "0"}, "--autoplay"},
        {{"--autoplay", "-2"}, "--autoplay"},
        {{"--autoplay", "many"}, "--autoplay"},
        {{"--autoplay", "3", "--script", "-"}, "--script"},
        {{"--autoplay", "3", "--frames", "5"}, "--frames"},
        {{"--autoplay", "3", "--gallery"}, "--gallery"},
        {{"--autoplay", "3", "--scene", "2"}, "--scene"},
    });
}

// Which scenes exist is for the program to say once they are registered; here only the number.
TEST(CommandLine, SceneTakesABuildIndexAndNotTheGallery) {
    EXPECT_FALSE(parse({}).options->scene) << "without it the program starts at the splash";
    // Scene 0 is a real choice and differs from no scene at all, so the field is optional instead
    // of defaulting to 0.
    EXPECT_EQ(parse({"--scene", "0"}).options->scene, 0);
    EXPECT_EQ(parse({"--scene", "2", "--script", "-"}).options->scene, 2);
    EXPECT_EQ(parse({"--scene", "2147483647"}).options->scene, 2147483647);

    expectRefused({
        {{"--scene", "-1"}, "--scene wants a whole number from 0 to 2147483647; got '-1'"},
        {{"--scene", "menu"}, "--scene wants a whole number"},
        {{"--scene", "1.5"}, "--scene wants a whole number"},
        {{"--scene"}, "--scene"},
        {{"--scene", "2", "--gallery"}, "--scene and --gallery"},
    });
}

TEST(CommandLine, AutoplayChallengesTakesALevelCountAndNoOtherWayToRun) {
    auto r = parse({"--headless", "--autoplay-challenges", "14"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->autoplayChallenges, 14);
    // The two bots keep separate counts, and bot() is true here with only the challenge count set.
    // Asking for both at once is refused.
    EXPECT_EQ(r.options->autoplay, 0);
    EXPECT_TRUE(r.options->bot());
    EXPECT_FALSE(parse({}).options->bot());

    expectRefused({
        {{"--autoplay-challenges", "0"}, "--autoplay-challenges"},
        {{"--autoplay-challenges", "x"}, "--autoplay-challenges"},
        {{"--autoplay-challenges", "2", "--autoplay", "2"}, "--autoplay"},
        {{"--autoplay-challenges", "2", "--script", "-"}, "--script"},
        {{"--autoplay-challenges", "2", "--screenshot", "a.png"}, "--screenshot"},
    });
}

TEST(CommandLine, GlChoosesTheWindowsOpenGlAndDefaultsToDesktop) {
    EXPECT_EQ(parse({}).options->gl, backend::GlProfile::Core);
    EXPECT_EQ(parse({"--gl", "core"}).options->gl, backend::GlProfile::Core);
    EXPECT_EQ(parse({"--gl", "es", "--gallery"}).options->gl, backend::GlProfile::Es);

    // The names are matched by exact case: es is accepted and ES is not.
    expectRefused({
        {{"--gl", "gles"}, "--gl wants es or core; got 'gles'"},
        {{"--gl", "ES"}, "--gl wants es or core; got 'ES'"},
        {{"--gl", ""}, "--gl wants es or core; got ''"},
        {{"--gl"}, "--gl"},
        {{"--gl", "es", "--gl", "core"}, "--gl"},
    });
}

TEST(CommandLine, RenderThreadIsOnUnlessSwitchedOff) {
    // On is the default, so only an explicit off changes anything; other words, and an empty one,
    // are refused instead of being read as on.
    EXPECT_TRUE(parse({}).options->renderThread);
    EXPECT_TRUE(parse({"--render-thread", "on"}).options->renderThread);
    EXPECT_FALSE(parse({"--render-thread", "off", "--gallery"}).options->renderThread);

    expectRefused({
        {{"--render-thread", "yes"}, "--render-thread wants on or off; got 'yes'"},
        {{"--render-thread", ""}, "--render-thread wants on or off; got ''"},
        {{"--render-thread"}, "--render-thread"},
    });
}

TEST(CommandLine, HelpExitsZero) {
    auto r = parse({"--help"});
    // Help also returns no options, so a caller has to tell it from a refusal by the exit code, 0
    // against 2.
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
