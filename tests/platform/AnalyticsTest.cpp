/*
 * Calls the static Analytics functions and checks what comes out, either by parsing the journal
 * file in the fixture's data folder or by reading the events a RecordingAnalytics sink has kept.
 * Events made before initialize() wait in a bounded queue; initialize() passes them on and adds an
 * event of type "init", so the totals here are one higher than the number of calls. Tests that use
 * a recorder set it before initialize(), while the others leave the journal in place. One test
 * forks a child and kills it, to show that events reach the file without a shutdown.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlatformTest.h"
#include "engine/core/LogCapture.h"
#include "platform/RecordingAnalytics.h"

namespace platform {
namespace {

using nlohmann::json;

// Reads the journal back from disk, so its tests see just what another process would find there.
class AnalyticsTest : public PlatformTest {
  protected:
    std::filesystem::path journal() const { return dir_ / Analytics::kJournalName; }

    // Every line of the journal parsed; a line that is not a JSON object fails the test.
    std::vector<json> journalEvents() const {
        std::vector<json> out;
        for (const std::string& line : readLines(journal())) {
            // With exceptions switched off, a broken line gives a discarded value. That is not an
            // object, so the check below reports the line and the loop carries on with the rest.
            json e = json::parse(line, nullptr, false);
            EXPECT_TRUE(e.is_object()) << "not a JSON object: " << line;
            out.push_back(e);
        }
        return out;
    }
};

// ISO-8601 UTC with milliseconds: 2024-05-01T09:30:00.125Z.
bool isUtcTimestamp(const json& ts) {
    // get_ref throws on a value of another type, so the type has to be settled first.
    if (!ts.is_string()) {
        return false;
    }
    const std::string& text = ts.get_ref<const std::string&>();
    // A 'd' stands for one digit and every other character for itself. Only the shape is checked,
    // so a month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        bool ok = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                  : text[i] == shape[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Eight calls and the event from initialize() make nine lines. The file is read without closing or
// resetting anything first, so each event must already be on disk when its call returns.
TEST_F(AnalyticsTest, EveryEventIsOneJsonLineWithTimestampAndType) {
    Analytics::initialize();
    Analytics::progression(ProgressionStatus::Start, "12");
    Analytics::progression(ProgressionStatus::Complete, "12");
    Analytics::progression(ProgressionStatus::Fail, "1 Challenge");
    Analytics::design("MaxConfig:Max", json{{"version", "13.0"}, {"adapters", 4}}, 0.1f);
    Analytics::design("RewardedNoAd:hint:NoAdReady", 0.f);
    Analytics::design("Plain");
    Analytics::ad(AdAction::RewardReceived, "Rewarded", "Max", "hint");
    Analytics::appActivation();

    std::vector<json> events = journalEvents();
    ASSERT_EQ(events.size(), 9u);
    std::vector<std::string> types;
    for (const json& e : events) {
        EXPECT_TRUE(isUtcTimestamp(e["ts"])) << e.dump();
        types.push_back(e.value("type", ""));
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"init", "progression", "progression", "progression",
                                        "design", "design", "design", "ad", "app_activate"}));
    EXPECT_EQ(events[2]["status"], "Complete");
    EXPECT_EQ(events[3]["status"], "Fail");
    EXPECT_EQ(events[3]["level"], "1 Challenge");
    EXPECT_EQ(events[4]["event_id"], "MaxConfig:Max");
    EXPECT_EQ(events[4]["fields"], (json{{"version", "13.0"}, {"adapters", 4}}));
    // 0.1f widened to double would print as 0.10000000149011612; the journal has to hold the short
    // form.
    EXPECT_EQ(events[4]["value"].dump(), "0.1");
    // A value of zero that was passed is written, whereas the event with no value at all has no
    // such key.
    EXPECT_EQ(events[5]["value"], 0);
    EXPECT_FALSE(events[6].contains("value"));
    EXPECT_FALSE(events[6].contains("fields"));
    // Comparing the whole object also rules out extra keys. The time stamp is taken from the event
    // itself because it differs on each run.
    EXPECT_EQ(events[7], (json{{"ts", events[7]["ts"]},
                               {"type", "ad"},
                               {"action", "RewardReceived"},
                               {"ad_type", "Rewarded"},
                               {"network", "Max"},
                               {"placement", "hint"}}));
}

// Line breaks, quotes, a zero byte and a byte that is not UTF-8 are passed as level, event id,
// field key, field value, network and placement. Any raw line break would split an event and
// change the count of four.
TEST_F(AnalyticsTest, HostileTextStaysOnOneLine) {
    // The explicit length carries the text past the zero byte after "end", where a plain C string
    // would stop. The lone 0xFF added at the end can never be part of valid UTF-8.
    const std::string nasty = std::string("a \"quoted\"\nline\r\n\t{} \\ end\0zero", 31) + "\xff";
    Analytics::initialize();
    Analytics::progression(ProgressionStatus::Start, nasty);
    Analytics::design(nasty, json{{nasty, nasty}});
    Analytics::ad(AdAction::Show, nasty, "\n", "\"");

    std::vector<json> events = journalEvents();
    ASSERT_EQ(events.size(), 4u);
    // Bytes that are not UTF-8 become U+FFFD; everything else comes back as given.
    const std::string readBack = nasty.substr(0, nasty.size() - 1) + "\xEF\xBF\xBD";
    EXPECT_EQ(events[1]["level"], readBack);
    EXPECT_EQ(events[2]["event_id"], readBack);
    EXPECT_EQ(events[2]["fields"][readBack], readBack);
    EXPECT_EQ(events[3]["network"], "\n");
    EXPECT_EQ(events[3]["placement"], "\"");
}

// The child writes its events and then one byte into the pipe; the parent waits for that byte
// before it kills. So all 200 calls have returned by then, and whatever is absent from the file
// was still held in the child's memory.
TEST_F(AnalyticsTest, NoEventIsLostWhenTheProcessIsKilled) {
    constexpr int kEvents = 200;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child inherits the data folder set by the fixture, so both processes mean the same
    // journal.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Analytics::initialize();
        for (int i = 0; i < kEvents; ++i) {
            Analytics::design("Kill:" + std::to_string(i), json{{"i", i}});
        }
        char done = 'k';
        if (write(fds[1], &done, 1) != 1) {
            // _exit leaves without running destructors or the rest of the test program, which
            // belong to the parent.
            _exit(3);
        }
        for (;;) {
            pause();  // the parent kills us here: nothing gets a chance to flush
        }
    }
    // The parent must give up its own write end. If the child dies early, no writer is left and
    // the read below returns 0 instead of blocking for good.
    close(fds[1]);
    char got = 0;
    ASSERT_EQ(read(fds[0], &got, 1), 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also collects its exit status, which shows that it was the
    // signal that ended it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    std::vector<json> events = journalEvents();
    ASSERT_EQ(events.size(), kEvents + 1u);
    for (int i = 0; i < kEvents; ++i) {
        EXPECT_EQ(events[i + 1]["fields"]["i"], i);
    }
}

// Queued events come out before the init event, which reports how many had waited. The order is
// therefore app_activate, Start, init with queued 2, then Complete.
TEST_F(AnalyticsTest, EventsBeforeInitializeAreWrittenThenInOrder) {
    auto rec = std::make_shared<RecordingAnalytics>();
    Analytics::setSink(rec);
    Analytics::appActivation();
    Analytics::progression(ProgressionStatus::Start, "1");
    EXPECT_TRUE(rec->events().empty());
    EXPECT_EQ(Analytics::queuedCount(), 2u);

    Analytics::initialize();
    Analytics::progression(ProgressionStatus::Complete, "1");
    ASSERT_EQ(rec->events().size(), 4u);
    EXPECT_EQ(rec->events()[0]["type"], "app_activate");
    EXPECT_EQ(rec->events()[1]["status"], "Start");
    EXPECT_EQ(rec->events()[2]["type"], "init");
    EXPECT_EQ(rec->events()[2]["queued"], 2);
    EXPECT_EQ(rec->events()[3]["status"], "Complete");
    // Time stamps of this fixed-width form sort as text in time order. An event is stamped when it
    // is made, so a queued one must not be later than init.
    EXPECT_LE(rec->events()[1]["ts"].get<std::string>(), rec->events()[2]["ts"].get<std::string>());
    EXPECT_EQ(Analytics::queuedCount(), 0u);
}

TEST_F(AnalyticsTest, QueueBeforeInitializeIsBoundedWithOneWarning) {
    auto rec = std::make_shared<RecordingAnalytics>();
    Analytics::setSink(rec);
    engine::LogCapture log;
    // The values count up from 0, so they tell which events were kept. Ten more than the limit are
    // sent, but only one warning is expected for them.
    for (std::size_t i = 0; i < Analytics::kMaxQueued + 10; ++i) {
        Analytics::design("Early", static_cast<float>(i));
    }
    EXPECT_EQ(Analytics::queuedCount(), Analytics::kMaxQueued);
    EXPECT_EQ(log.count("dropping new ones"), 1u);
    Analytics::initialize();
    ASSERT_EQ(rec->ofType("design").size(), Analytics::kMaxQueued);
    // The queue keeps the oldest events and turns away new ones: the last value kept is the limit
    // less one.
    EXPECT_EQ(rec->ofType("design").back()["value"], Analytics::kMaxQueued - 1);
}

// A bad part is dropped and the rest of the event still goes out, so the first two calls give
// events without "fields" and "value". An empty id leaves nothing to send, which makes two events
// from three calls.
TEST_F(AnalyticsTest, BadDesignInputIsLoggedAndLeftOut) {
    auto rec = std::make_shared<RecordingAnalytics>();
    Analytics::setSink(rec);
    Analytics::initialize();
    engine::LogCapture log;

    Analytics::design("Fields", json::array({1, 2}));
    // JSON has no way to write NaN as a number.
    Analytics::design("Value", nullptr, std::numeric_limits<float>::quiet_NaN());
    Analytics::design("", 1.f);

    std::vector<json> designs = rec->ofType("design");
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_FALSE(designs[0].contains("fields"));
    EXPECT_FALSE(designs[1].contains("value"));
    EXPECT_TRUE(log.contains("Analytics design event Fields: fields are array"));
    EXPECT_TRUE(log.contains("Analytics design event Value: value nan is not finite"));
    EXPECT_TRUE(log.contains("Analytics design event without an id"));
}

TEST_F(AnalyticsTest, UnwritableJournalIsLoggedOnceAndTheGameGoesOn) {
    // The journal's folder is a plain file, so nothing can be created under it.
    writeFile(dir_ / "blocked", "x");
    engine::DataDir::set(dir_ / "blocked");
    engine::LogCapture log;
    Analytics::initialize();
    Analytics::progression(ProgressionStatus::Start, "1");
    Analytics::progression(ProgressionStatus::Fail, "1");
    // Three events are attempted, the one from initialize() and two progressions, but the problem
    // is logged a single time.
    EXPECT_EQ(log.count("Analytics journal"), 1u);
    EXPECT_TRUE(Analytics::isInitialized());
}

TEST_F(AnalyticsTest, InitializeStartsTheRemoteConfigurationFetch) {
    Analytics::setSink(std::make_shared<RecordingAnalytics>());
    // The fetch must not have begun by itself; initialize() is what starts it.
    EXPECT_FALSE(RemoteConfig::isInitialized());
    Analytics::initialize();
    EXPECT_TRUE(RemoteConfig::isInitialized()) << "without an engine the fetch ends at once";
}

}  // namespace
}  // namespace platform
