// Looking components up by class gives what a dynamic_cast gives, however many classes are met
// (answers are kept per class), and the small-block storage under objects, components and handles
// hands out distinct, reusable blocks of every size.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SmallBlocks.h"

using engine::Engine;
using engine::GameObject;

namespace {

class Base : public engine::ComponentOf<Base> {};
template <int N>
class Leaf : public engine::ComponentOf<Leaf<N>, Base> {};
class Other : public engine::ComponentOf<Other> {};
// Under Leaf<0>, so a lookup of Leaf<0> must find it too.
class Deeper : public engine::ComponentOf<Deeper, Leaf<0>> {};

template <int... N>
void addLeaves(GameObject& o, std::integer_sequence<int, N...>) {
    (o.addComponent<Leaf<N>>(), ...);
}

TEST(ComponentLookupTest, AClassLookupMatchesTheCastForMoreClassesThanAreKept) {
    Engine e;
    GameObject* o = GameObject::create("many");
    // More classes than the per-class table holds, so kept answers are replaced as they go.
    constexpr int kLeaves = 80;
    static_assert(kLeaves > static_cast<int>(engine::CastMemo<Base>::kSize));
    addLeaves(*o, std::make_integer_sequence<int, kLeaves>{});
    o->addComponent<Other>();
    o->addComponent<Deeper>();
    for (int round = 0; round < 3; ++round) {
        std::vector<Base*> bases;
        o->getComponents(bases);
        EXPECT_EQ(bases.size(), kLeaves + 1u);  // the leaves and the deeper one
        std::vector<Leaf<0>*> zeros;
        o->getComponents(zeros);
        ASSERT_EQ(zeros.size(), 2u);
        EXPECT_EQ(dynamic_cast<Deeper*>(zeros[1]), o->getComponent<Deeper>());
        EXPECT_EQ(o->getComponent<Leaf<7>>(), dynamic_cast<Leaf<7>*>(o->components()[7].get()));
        EXPECT_EQ(o->getComponent<Other>(), dynamic_cast<Other*>(o->components()[kLeaves].get()));
        std::vector<Other*> others;
        o->getComponents(others);
        EXPECT_EQ(others.size(), 1u);
        // Each component as each of these classes, against the cast itself.
        for (const auto& c : o->components()) {
            EXPECT_EQ(engine::componentCast<Base>(c.get()), dynamic_cast<Base*>(c.get()));
            EXPECT_EQ(engine::componentCast<Leaf<19>>(c.get()), dynamic_cast<Leaf<19>*>(c.get()));
            EXPECT_EQ(engine::componentCast<Deeper>(c.get()), dynamic_cast<Deeper*>(c.get()));
        }
    }
    EXPECT_EQ(engine::componentCast<Base>(static_cast<engine::Component*>(nullptr)), nullptr);
}

// Its own class to look up, so its table starts empty in this test.
class Looked : public engine::ComponentOf<Looked> {};
class Near : public engine::ComponentOf<Near, Looked> {};

TEST(ComponentLookupTest, AsFewClassesAsARunHoldsAreAllKeptWhereverTheyHash) {
    using Memo = engine::CastMemo<Looked>;
    static_assert(Memo::kRun >= 4);
    Engine e;
    GameObject* o = GameObject::create("few");
    o->addComponent<Other>();
    o->addComponent<Leaf<3>>();
    o->addComponent<Leaf<4>>();
    o->addComponent<Near>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->getComponent<Looked>(), dynamic_cast<Looked*>(o->components()[3].get()));
        // Four classes, so no run can be full of others: each answer, once made, stays kept.
        for (const auto& c : o->components()) {
            const std::type_info* type = &typeid(*c);
            const auto& kept = Memo::entryFor(type);
            EXPECT_EQ(kept.type, type) << type->name();
            EXPECT_EQ(kept.is, dynamic_cast<Looked*>(c.get()) != nullptr) << type->name();
        }
    }
}

TEST(ComponentLookupTest, SmallBlocksAreDistinctAlignedAndReused) {
    const std::size_t sizes[] = {1, 8, 16, 17, 40, 100, 256, engine::SmallBlocks::kLargest,
                                 engine::SmallBlocks::kLargest + 1, 4000};
    for (std::size_t size : sizes) {
        std::vector<unsigned char*> blocks;
        std::set<unsigned char*> seen;
        for (int i = 0; i < 300; ++i) {
            auto* p = static_cast<unsigned char*>(engine::SmallBlocks::allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
            // Written in full: a block that overlapped another would spoil its pattern.
            for (std::size_t b = 0; b < size; ++b) {
                p[b] = static_cast<unsigned char>(i);
            }
            EXPECT_TRUE(seen.insert(p).second) << "block handed out twice, size " << size;
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            for (std::size_t b = 0; b < size; ++b) {
                ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i)) << size;
            }
        }
        for (unsigned char* p : blocks) {
            engine::SmallBlocks::release(p, size);
        }
    }
}

TEST(ComponentLookupTest, ObjectsAndComponentsMadeAfterAnUnloadWorkLikeTheFirst) {
    Engine e;
    e.registerScene(1, "Level", [](engine::Scene&) {
        for (int i = 0; i < 200; ++i) {
            GameObject* o = GameObject::create("piece");
            o->addComponent<Leaf<1>>();
            GameObject::create("child", &o->transform())->addComponent<Other>();
        }
    });
    for (int load = 0; load < 3; ++load) {
        e.loadScene(1);
        e.frame();
        std::vector<Leaf<1>*> leaves;
        std::vector<Other*> others;
        e.findAll(leaves);
        e.findAll(others);
        EXPECT_EQ(leaves.size(), 200u);
        EXPECT_EQ(others.size(), 200u);
        for (Other* c : others) {
            EXPECT_TRUE(c->alive());
            EXPECT_EQ(c->gameObject().transform().parent()->gameObject().getComponent<Leaf<1>>()
                          ->gameObject().name(),
                      "piece");
        }
    }
}

}  // namespace
