// A pose chain taken from a transform gives, bit for bit, the world values the transform gave when
// it was taken, also once the transforms have moved on, for chains of every depth.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PoseChain.h"
#include "engine/render/MeshRenderer.h"

using engine::Engine;
using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(PoseChainTest, WorldValuesMatchTheTransformsBitForBitAtEveryDepth) {
    Engine e;
    // Turns and scales that do not round evenly, so any change in the order of the products shows.
    struct Step {
        Vec3 position, euler, scale;
    };
    const Step steps[] = {{{1.3f, -2.7f, 0.45f}, {17.0f, 33.0f, -71.0f}, {1.1f, 0.93f, 1.7f}},
                          {{-0.31f, 4.1f, 9.9f}, {-4.0f, 188.0f, 12.5f}, {0.5f, 2.25f, 0.77f}},
                          {{7.0f, 0.013f, -3.3f}, {91.0f, -13.0f, 44.0f}, {1.0f, 1.0f, 3.1f}},
                          {{0.0f, -1.9f, 2.2f}, {0.7f, 0.0f, 301.0f}, {0.61f, 0.61f, 0.61f}}};
    engine::Transform* parent = nullptr;
    std::vector<engine::Transform*> chain;
    for (const Step& s : steps) {
        GameObject* o = GameObject::create("link", parent);
        o->transform().setLocalPosition(s.position);
        o->transform().setLocalEulerAngles(s.euler);
        o->transform().setLocalScale(s.scale);
        parent = &o->transform();
        chain.push_back(parent);
    }
    const engine::Bounds box(Vec3(0.2f, -0.1f, 0.3f), Vec3(1.0f, 2.0f, 0.5f));
    for (size_t i = 0; i < chain.size(); ++i) {
        const engine::Transform* t = chain[i];
        std::vector<engine::LocalPose> store(1);  // chains are appended after what a store holds
        const size_t n = engine::PoseChain::take(*t, store);
        ASSERT_EQ(n, i + 1);
        ASSERT_EQ(store.size(), n + 1);
        const Mat4 world = t->localToWorld(), inverse = t->worldToLocal();
        const Vec3 position = t->position(), scale = t->lossyScale();
        const Quat rotation = t->rotation();
        const engine::Bounds seen = engine::MeshRenderer::boundsIn(box, world);
        // The transforms move on; the chain keeps what they were.
        for (engine::Transform* m : chain) {
            m->setLocalPosition(m->localPosition() + Vec3(0.5f, 0.25f, -1.0f));
            m->setLocalScale(m->localScale() * 1.5f);
        }
        const engine::PoseChain kept(store.data() + 1, n);
        EXPECT_TRUE(sameBits(kept.localToWorld(), world));
        EXPECT_TRUE(sameBits(kept.worldToLocal(), inverse));
        EXPECT_TRUE(sameBits(kept.position(), position));
        EXPECT_TRUE(sameBits(kept.rotation(), rotation));
        EXPECT_TRUE(sameBits(kept.lossyScale(), scale));
        EXPECT_TRUE(sameBits(engine::MeshRenderer::boundsIn(box, kept.localToWorld()), seen));
        EXPECT_FALSE(sameBits(t->localToWorld(), world));
    }
}

}  // namespace
