// Scene requests: the latest one wins, every background load is reported loaded or cancelled,
// and its progress is the share of its frames waited.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneLoadOp;
using State = SceneLoadOp::State;

namespace {

// One request for a scene, replayed on the engine as a plain or a background load.
struct Ask {
    int scene;
    int frames;  // 0 for a plain load
};

struct RequestCase {
    const char* what;
    std::vector<Ask> asks;  // in this order, before the first frame
    int frames;
    int sceneAfter;
    std::map<int, int> builds;  // scene -> times built
    std::vector<State> states;  // of the background loads, in the order asked
};

TEST(SceneRequest, TheLatestRequestWinsAndEveryBackgroundLoadIsAnswered) {
    // The order of asking decides, not the number of frames. With {1, 3} then {2, 0}, the plain
    // load cancels the wait for scene 1 and only scene 2 is built. With {1, 0} then {2, 2}, the
    // plain load is dropped and scene 2 is built after its wait. An ask for the unregistered scene
    // 7 is cancelled itself and leaves the earlier load of scene 1 standing.
    const std::vector<RequestCase> cases = {
        {"one background load", {{1, 3}}, 3, 1, {{1, 1}}, {State::Loaded}},
        {"two background loads due in the same frame",
         {{1, 2}, {2, 2}},
         4,
         2,
         {{2, 1}},
         {State::Cancelled, State::Loaded}},
        {"a plain load after a background load",
         {{1, 3}, {2, 0}},
         5,
         2,
         {{2, 1}},
         {State::Cancelled}},
        {"a background load after a plain load", {{1, 0}, {2, 2}}, 3, 2, {{2, 1}}, {State::Loaded}},
        {"two plain loads", {{1, 0}, {2, 0}}, 2, 2, {{2, 1}}, {}},
        {"a scene that is not registered replaces nothing",
         {{1, 2}, {7, 1}},
         2,
         1,
         {{1, 1}},
         {State::Loaded, State::Cancelled}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no pending request or built scene carries over.
        Engine e;
        std::map<int, int> builds;
        for (int index : {1, 2}) {
            e.registerScene(index, "scene", [&builds, index](engine::Scene&) {
                ++builds[index];
                // Each build makes exactly one object, so an object count of 1 shows that one
                // scene's content is present.
                GameObject::create("built");
            });
        }
        std::vector<std::shared_ptr<SceneLoadOp>> ops;
        for (const Ask& a : c.asks) {
            // A plain load gives no operation to follow, so the expected states cover the
            // background loads alone.
            if (a.frames == 0) {
                e.loadScene(a.scene);
            } else {
                ops.push_back(e.loadSceneInBackground(a.scene, a.frames));
            }
        }
        e.runFrames(c.frames);
        EXPECT_EQ(e.activeSceneIndex(), c.sceneAfter);
        // A scene that is never built has no entry, so this comparison also fails when a cancelled
        // scene was built after all.
        EXPECT_EQ(builds, c.builds);
        EXPECT_EQ(e.objectCount(), 1u) << "one scene's objects";
        ASSERT_EQ(ops.size(), c.states.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i]->state(), c.states[i]) << "load " << i;
            // A cancelled load counts as done too, so code polling done() does not wait forever.
            EXPECT_TRUE(ops[i]->done()) << "load " << i;
        }
    }
}

TEST(SceneRequest, ProgressIsTheShareOfFramesWaitedAndOneOnlyOnceBuilt) {
    Engine e;
    bool built = false;
    e.registerScene(2, "two", [&built](engine::Scene&) { built = true; });
    auto op = e.loadSceneInBackground(2, 4);
    // The first entry is read before any frame, which gives six entries for five frames. Each of
    // the four frames adds 1/4, and the fifth shows that progress stays at 1.
    std::vector<float> seen{op->progress()};
    std::vector<bool> doneSeen{op->done()};
    for (int i = 0; i < 5; ++i) {
        e.frame();
        seen.push_back(op->progress());
        doneSeen.push_back(op->done());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(doneSeen, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_TRUE(built);
    EXPECT_EQ(op->state(), State::Loaded);
}

TEST(SceneRequest, ALoadAskedForWhileASceneIsBuiltWaitsForTheNextFrame) {
    Engine e;
    int builds = 0;
    std::shared_ptr<SceneLoadOp> again;
    e.registerScene(1, "one", [&](engine::Scene&) {
        // Only the first build asks again; without this check each build would request the next
        // one.
        if (++builds == 1) {
            again = Engine::get().loadSceneInBackground(1, 1);
        }
    });
    auto first = e.loadSceneInBackground(1, 1);
    e.frame();
    EXPECT_EQ(first->state(), State::Loaded) << "a request made by its own build is a new one";
    ASSERT_TRUE(again);
    // The frame that is building does not count toward the new request's wait of one frame, so it
    // is answered in the next frame.
    EXPECT_EQ(again->state(), State::Waiting);
    e.frame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(again->state(), State::Loaded);
}

TEST(SceneRequest, AFailedBuildCancelsItsLoad) {
    Engine e;
    e.registerScene(1, "broken", [](engine::Scene&) { throw std::runtime_error("no content"); });
    auto op = e.loadSceneInBackground(1, 1);
    // The exception from the build passes through frame() to the caller, yet the load is still
    // answered, as cancelled.
    EXPECT_THROW(e.frame(), std::runtime_error);
    EXPECT_EQ(op->state(), State::Cancelled);
    // Its single frame has been waited, but progress reaches 1 only after a successful build.
    EXPECT_LT(op->progress(), 1.0f);
}

}  // namespace
