// A creation hook or a scene builder that throws while creation is deferred: the exception
// reaches whoever runs the load, unchanged, and the engine carries on in a usable state.

#include <gtest/gtest.h>

#include "engine/core/Recorder.h"
#include "engine/resources/ContentError.h"

using engine::ContentError;
using engine::Engine;
using engine::GameObject;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Uses one label for the object and its journal entries. The false keeps the per-frame and late
// entries out, so the journals below list little more than creation.
Recorder* addLabelled(const std::string& label, Journal& j) {
    return enginetest::addRecorder(GameObject::create(label), j, label, false);
}

[[noreturn]] void failContent() {
    throw ContentError("GameData.json", "/timeScale", "expected a number above 0");
}

// The scene every case loads after the broken one, to show the engine still works.
void registerPlainScene(Engine& e, Journal& j) {
    e.registerScene(2, "plain", [&j](engine::Scene&) { addLabelled("plain", j); });
}

// Loads scene 2 over whatever the failure left behind. The journal is cleared first and single
// entries are counted, so the result does not depend on which teardown hooks the load also
// records.
void expectUsableAfterwards(Engine& e, Journal& j) {
    j.clear();
    e.loadScene(2);
    e.frame();
    EXPECT_EQ(e.activeSceneIndex(), 2);
    EXPECT_EQ(e.objectCount(), 1u) << "the broken scene's objects went with it";
    EXPECT_EQ(e.componentCount(), 1u);
    EXPECT_EQ(std::count(j.begin(), j.end(), "plain:create"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "after:create"), 0)
        << "what the failed batch left uncreated never runs a hook";
}

TEST(DeferredCreation, ACreationHookThatThrowsDuringALoadReachesTheCaller) {
    Journal j;
    Engine e;
    e.registerScene(1, "broken", [&j](engine::Scene&) {
        addLabelled("before", j);
        // The action is assigned after the component was added, which works only because the load
        // holds creation hooks back until the builder has returned.
        addLabelled("bad", j)->onCreateDo = [](Recorder&) { failContent(); };
        addLabelled("after", j);
    });
    registerPlainScene(e, j);
    e.loadScene(1);
    try {
        // loadScene() only asks for the load; the builder and the hooks run in here, so this is
        // the call that throws.
        e.frame();
        ADD_FAILURE() << "the content error was swallowed";
    } catch (const ContentError& err) {
        EXPECT_STREQ(err.what(), "GameData.json: /timeScale: expected a number above 0");
    }
    // "bad" is noted before its action throws. No enable entry appears because a batch enables its
    // components only after all of them were created, and "after" was never reached.
    EXPECT_EQ(j, (Journal{"before:create", "bad:create"}));
    // A further frame without a new load must not throw the error again.
    e.frame();
    expectUsableAfterwards(e, j);
}

TEST(DeferredCreation, ABuilderThatThrowsRunsNoHooksOfItsHalfBuiltScene) {
    Journal j;
    Engine e;
    e.registerScene(1, "broken", [&j](engine::Scene&) {
        addLabelled("early", j);
        // This batch closes while the exception unwinds. Running hooks at that point would put
        // "early:create" or "after:create" in the journal.
        Engine::DeferCreation inner;  // a builder's own batch, nested in the load's
        addLabelled("after", j);
        failContent();
    });
    registerPlainScene(e, j);
    e.loadScene(1);
    EXPECT_THROW(e.frame(), ContentError);
    EXPECT_TRUE(j.empty()) << "no creation hook runs while the exception unwinds";
    expectUsableAfterwards(e, j);
}

TEST(DeferredCreation, ABatchOutsideAFrameHandsTheHookErrorToItsOwner) {
    Journal j;
    Engine e;
    registerPlainScene(e, j);
    // The hooks run when the batch closes, so the error leaves its destructor. C++ lets that
    // happen only if the destructor is declared noexcept(false); otherwise the program terminates.
    auto batch = [&j] {
        Engine::DeferCreation defer;
        addLabelled("bad", j)->onCreateDo = [](Recorder&) { failContent(); };
        addLabelled("after", j);
    };
    EXPECT_THROW(batch(), ContentError);
    {
        Engine::DeferCreation defer;
        addLabelled("next", j);
    }
    // "after" is missing: the next batch does not pick up what the failed one left waiting.
    EXPECT_EQ(j, (Journal{"bad:create", "next:create", "next:enable"}))
        << "a later batch is not held up by the failed one";
    expectUsableAfterwards(e, j);
}

}  // namespace
