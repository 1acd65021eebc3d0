// The service-module lifecycle as the advert layer relies on it: singletons, remote switch,
// parent/child initialisation and its time limit.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PrefStore.h"
#include "kestrio/core/KSMain.h"
#include "kestrio/core/KSModuleChild.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "platform/Analytics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"

namespace {

using Kestrio::KSMediationManager;

// A network module that finishes its initialisation only when told to.
class TestNetwork
    : public engine::ComponentOf<
          TestNetwork,
          Kestrio::KSModuleChild<TestNetwork, Kestrio::KSModuleCallbacks, KSMediationManager>> {
  public:
    // The name turns up in the text that the tests look for: the log prefix "[TestNetwork]" and
    // analytics ids such as "InitialisationStart:TestNetwork".
    static constexpr const char* kClassName = "TestNetwork";
    // A test may change this after the instance exists. It decides whether a failure of this child
    // also fails the mediation manager above it.
    bool required = true;
    bool IsRequired() const override { return required; }
    void finish(bool ok) { InitializationComplete(ok); }
};

// The engine is a member, so it exists before SetUp runs and is still there during TearDown. Each
// test creates the modules it needs through Instance() and then steps frames by hand.
class ModuleLifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These services hold static state, so values set by one test would otherwise still be
        // there in the next one of the same process.
        platform::RemoteConfig::reset();
        Kestrio::KSRemoteConfig::Reset();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::Analytics::reset();
        // The recorder is in place before initialize(), so it receives the events from the very
        // first one.
        platform::Analytics::setSink(analytics);
        platform::Analytics::initialize();
    }
    void TearDown() override {
        platform::Analytics::reset();
        platform::RemoteConfig::reset();
        Kestrio::KSRemoteConfig::Reset();
    }

    engine::Engine engine;
    engine::LogCapture log;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
};

// With no child registered there is nothing to wait for: the manager logs that it has no
// implementation, yet reports success, and does so exactly once.
TEST_F(ModuleLifecycleTest, ParentWithoutChildrenCompletesAtOnce) {
    KSMediationManager& m = KSMediationManager::Instance();
    int results = 0;
    bool success = false;
    // The listener is added before any frame runs, so it cannot miss the report that comes within
    // the first two frames.
    m.Callbacks().OnInitialized.add([&](bool ok) {
        ++results;
        success = ok;
    });
    engine.runFrames(2);
    EXPECT_TRUE(log.contains("No implementation."));
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(success);
    EXPECT_TRUE(m.IsInitialized());
    EXPECT_EQ(Kestrio::KSMain::Instance().ReportedCount(), 1);
    EXPECT_TRUE(log.contains("An instance of KSMediationManager has been created."));
}

// The limit is checked from both sides with frames of 1/60 s. After Initialize(), 120 frames make
// 2 s and both modules still wait; 90 more make 3.5 s, which is past three seconds.
TEST_F(ModuleLifecycleTest, ChildThatNeverFinishesFailsAfterThreeSecondsAndSoDoesItsParent) {
    struct Case {
        bool required;
        bool parentSucceeds;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        // This engine runs the frames of the case; the fixture's own engine is not stepped in this
        // test.
        engine::Engine e;
        KSMediationManager& m = KSMediationManager::Instance();
        TestNetwork& net = TestNetwork::Instance();
        net.required = c.required;
        e.runFrames(2);
        net.Initialize();
        e.runFrames(60 * 2);
        EXPECT_FALSE(m.IsInitialized() || net.IsInitialized()) << "still waiting at 2 s";
        e.runFrames(90);
        EXPECT_FALSE(net.IsInitialized());
        EXPECT_TRUE(log.contains("...initialization failed after"));
        // The child has failed in both cases. A required child takes the parent down with it,
        // while an optional one lets the parent finish initialised.
        EXPECT_EQ(m.IsInitialized(), c.parentSucceeds) << "required " << c.required;
        if (c.required) {
            EXPECT_TRUE(log.contains("TestNetwork module initialization failed !"));
        }
    }
}

// No frame runs between finish(true) and the checks, so the child's success has to reach the
// parent inside that call. Repeated calls to finish() or Initialize() are answered with a log
// line.
TEST_F(ModuleLifecycleTest, ChildThatSucceedsCompletesItsParent) {
    KSMediationManager& m = KSMediationManager::Instance();
    TestNetwork& net = TestNetwork::Instance();
    engine.runFrames(2);
    net.Initialize();
    net.finish(true);
    EXPECT_TRUE(net.IsInitialized());
    EXPECT_TRUE(m.IsInitialized());
    net.finish(true);
    EXPECT_TRUE(log.contains("End of initialization has already been triggered !"));
    net.Initialize();
    EXPECT_TRUE(log.contains("Module already initialized !"));
    bool started = false, completed = false;
    for (const auto& ev : analytics->events()) {
        std::string id = ev.value("event_id", "");
        started |= id == "InitialisationStart:TestNetwork";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The id goes on after the last colon, which is why it is not compared whole as the
        // start event is.
        completed |= id.rfind("InitialisationComplete:TestNetwork:", 0) == 0;
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(completed);
}

// The logged text must give back the very same float. 7/60 s is 0.11666..., and text cut to
// 0.116667 would read back as a different value.
TEST_F(ModuleLifecycleTest, InitializationTimeIsLoggedInFull) {
    TestNetwork& net = TestNetwork::Instance();
    engine.runFrames(2);
    net.Initialize();
    engine.runFrames(7);  // 7/60 s has more digits than six decimals keep
    net.finish(true);
    const std::string lead = "[TestNetwork] ...initialization succeeded after ";
    std::string logged;
    // There is no early exit, so the last matching line wins.
    for (const auto& line : log.lines()) {
        if (line.text.rfind(lead, 0) == 0) {
            logged = line.text.substr(lead.size());
        }
    }
    ASSERT_FALSE(logged.empty());
    float secs = 0;
    // Parsing stops at the first character that is not part of the number, so end then points at
    // the rest of the sentence. Making a string from end relies on the zero that terminates
    // logged.
    auto [end, ec] = std::from_chars(logged.data(), logged.data() + logged.size(), secs);
    ASSERT_EQ(ec, std::errc());
    EXPECT_EQ(std::string(end), " secs !");
    EXPECT_GT(secs, 0.1f);
    // Exact equality is intended here; a tolerance would hide lost digits.
    EXPECT_EQ(secs, net.TimeForInitialization()) << logged;
}

TEST_F(ModuleLifecycleTest, RemoteSwitchOffKeepsTheModuleQuiet) {
    // The switch is set before the module is created, so it is already off when the module first
    // looks.
    platform::RemoteConfig::setValue("KSMediation", "0");
    KSMediationManager& m = KSMediationManager::Instance();
    int results = 0;
    m.Callbacks().OnInitialized.add([&](bool) { ++results; });
    // 400 frames are about 6.7 s, well past the three-second limit, so a late failure report would
    // be counted too.
    engine.runFrames(400);
    EXPECT_TRUE(log.contains("Module disabled by Config !"));
    EXPECT_EQ(results, 0);
    EXPECT_FALSE(m.IsInitialized());
}

// The duplicate takes its whole game object with it, not just the component, and the first
// instance stays the valid one. Comparing addresses after the scene load shows that it is the same
// object and not a new one.
TEST_F(ModuleLifecycleTest, SecondInstanceDestroysItselfAndInstancesSurviveLoads) {
    engine.registerScene(1, "Empty", [](engine::Scene&) {});
    KSMediationManager& m = KSMediationManager::Instance();
    engine::GameObject* other = engine.createObject("Another");
    other->addComponent<KSMediationManager>();
    engine.runFrames(1);
    EXPECT_TRUE(log.contains("Module has already been instantiated."));
    EXPECT_EQ(engine.findObject("Another"), nullptr);
    engine.loadScene(1);
    engine.runFrames(2);
    EXPECT_EQ(&KSMediationManager::Instance(), &m);
}

}  // namespace
