// A mesh's simpler stand-ins, given at once or made when first asked for.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Each call allocates a new mesh, so comparing pointers tells whether two asks got the same one.
std::shared_ptr<const Mesh> namedMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

TEST(MeshLod, AGivenMeshIsThereAtOnce) {
    auto mesh = namedMesh("given");
    MeshLod lod(40.0f, mesh);
    EXPECT_EQ(lod.belowPixels, 40.0f);
    EXPECT_TRUE(lod.made());
    EXPECT_EQ(lod.mesh(), mesh);
    // A null mesh is accepted and simply handed back as null.
    EXPECT_FALSE(MeshLod(40.0f, nullptr).mesh());
}

TEST(MeshLod, ADeferredMeshIsMadeOnceOnFirstAskAndSharedByCopies) {
    int calls = 0;
    MeshLod lod = MeshLod::deferred(25.0f, [&calls] {
        ++calls;
        return namedMesh("made");
    });
    // The copy is taken before anything is made, so both objects must refer to one shared result
    // for the later ask to serve the two of them.
    MeshLod copy = lod;
    EXPECT_EQ(lod.belowPixels, 25.0f);
    EXPECT_FALSE(lod.made());
    EXPECT_FALSE(copy.made());
    EXPECT_EQ(calls, 0);
    // Asking through the copy must also mark the first object as made.
    const auto& first = copy.mesh();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "made");
    EXPECT_TRUE(lod.made());
    EXPECT_EQ(lod.mesh(), first);
    EXPECT_EQ(copy.mesh(), first);
    EXPECT_EQ(calls, 1);
}

TEST(MeshLod, AMakerThatThrowsIsTriedAgainOnTheNextAsk) {
    int calls = 0;
    MeshLod lod = MeshLod::deferred(10.0f, [&calls]() -> std::shared_ptr<const Mesh> {
        // The count goes up before the throw, so the failed attempt is included in the final 2.
        if (++calls == 1) {
            throw std::runtime_error("out of memory");
        }
        return namedMesh("second try");
    });
    EXPECT_THROW(lod.mesh(), std::runtime_error);
    // A throw must leave the state unmade, or the next ask would return an empty mesh instead of
    // trying again.
    EXPECT_FALSE(lod.made());
    ASSERT_TRUE(lod.mesh());
    EXPECT_EQ(lod.mesh()->name, "second try");
    EXPECT_EQ(calls, 2);
    // A maker may also find there is nothing simpler to give.
    MeshLod none = MeshLod::deferred(10.0f, [] { return std::shared_ptr<const Mesh>(); });
    // An empty result still counts as made, as the next check shows.
    EXPECT_FALSE(none.mesh());
    EXPECT_TRUE(none.made());
}

TEST(MeshLod, ThreadsAskingAtOnceGetOneMesh) {
    std::atomic<int> calls = 0;
    MeshLod lod = MeshLod::deferred(10.0f, [&calls] {
        ++calls;
        return namedMesh("shared");
    });
    constexpr int kThreads = 8;
    std::vector<const Mesh*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    // Threads spin on this flag until all are started, which makes their first asks likely to
    // overlap.
    std::atomic<bool> go = false;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            // Each thread writes only its own element of a vector sized beforehand, so no lock is
            // needed; the main thread reads after the joins.
            seen[static_cast<size_t>(i)] = lod.mesh().get();
        });
    }
    go = true;
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(calls.load(), 1);
    for (const Mesh* m : seen) {
        EXPECT_EQ(m, lod.mesh().get());
    }
}

}  // namespace
}  // namespace engine
