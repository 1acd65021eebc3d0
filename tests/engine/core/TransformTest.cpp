/*
 * Checks how transforms in a parent chain pass on their pose, order their children, find
 * components and record changes. An Engine is made before the first GameObject in every test, and
 * the objects are held as raw pointers from GameObject::create. The matrix test drives one small
 * tree through a list of moves, runs a frame after each and compares the kept matrices with ones
 * multiplied afresh. The last test reads generation numbers instead: it opens a new generation,
 * applies one change and looks for that number on the leaf, on its root and in the latest mark
 * overall.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

using engine::Engine;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Compares one component at a time, so a failure shows which axis is off; the text in what tells
// apart the many calls within one test.
void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// The product of the local matrices from the transform up, worked out afresh.
engine::Mat4 freshWorld(const engine::Transform& t) {
    engine::Mat4 m = t.localMatrix();
    for (const engine::Transform* p = t.parent(); p; p = p->parent()) {
        // The parent goes on the left, so leaf under mid under top gives top * (mid * leaf). Float
        // products depend on their grouping and the caller compares bits, so regrouping this as
        // (top * mid) * leaf could fail the comparison.
        m = p->localMatrix() * m;
    }
    return m;
}

// World matrices are kept between calls: every way a chain can move must show in them at once,
// to the bit, in what a moved transform and what lies below it give.
TEST(TransformHierarchy, KeptWorldMatricesFollowEveryMove) {
    Engine e;
    GameObject* top = GameObject::create("top");
    GameObject* mid = GameObject::create("mid", &top->transform());
    GameObject* leaf = GameObject::create("leaf", &mid->transform());
    GameObject* other = GameObject::create("other");
    other->transform().setLocalPosition({-5, 1, 2});
    // The last move destroys other, so from then on the loop must ask this Ref rather than the raw
    // pointer, and it leaves the object out once get() gives null.
    engine::Ref<GameObject> otherRef(other);
    top->transform().setLocalScale({2, 2, 2});
    mid->transform().setLocalPosition({1, 2, 3});
    leaf->transform().setLocalPosition({0, 1, 0});
    auto& t = top->transform();
    auto& m = mid->transform();
    auto& l = leaf->transform();
    // The moves build on one another, so their order matters: "other moved" reaches mid and leaf
    // only because the move before it put mid under other, and each later reparenting starts from
    // the tree the earlier ones left.
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"nothing", [] {}},
        {"top moved",
         [&] {
             t.setLocalPosition({4, 0, 0});
         }},
        {"top turned", [&] { t.setLocalRotation(Quat::fromEuler(0, 30, 0)); }},
        {"mid scaled",
         [&] {
             m.setLocalScale({1, 3, 1});
         }},
        {"leaf placed in the world",
         [&] {
             l.setPosition({7, 7, 7});
         }},
        {"mid sign of zero",
         [&] {
             m.setLocalPosition({-0.0f, 2, 3});
         }},
        {"mid moved under other", [&] { m.setParent(&other->transform(), false); }},
        {"other moved",
         [&] {
             other->transform().setLocalPosition({0, 0, 9});
         }},
        {"mid made a root, keeping its pose", [&] { m.setParent(nullptr, true); }},
        {"mid back under top", [&] { m.setParent(&t, true); }},
        {"other put under top as it stands", [&] { other->transform().setParent(&t, false); }},
        {"top at zero",
         [&] {
             t.setLocalPosition({0, 0, 0});
         }},
        {"top at minus zero",
         [&] {
             // Minus zero equals zero under ==, yet its sign bit differs. A setter that stored the
             // value but kept the old matrix because the two compare equal would be caught here,
             // as the move before this one set plain zero.
             t.setLocalPosition({-0.0f, 0, 0});
         }},
        {"other destroyed", [&] { engine::destroy(other); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        move();
        e.frame();
        // Built anew for each move, since other drops out of it after being destroyed.
        std::vector<const engine::Transform*> all = {&t, &m, &l};
        if (GameObject* o = otherRef.get()) {
            all.push_back(&o->transform());
        }
        for (const engine::Transform* x : all) {
            // Asked twice: the first may work it out, the second is kept.
            for (int ask = 0; ask < 2; ++ask) {
                engine::Mat4 world = x->localToWorld(), fresh = freshWorld(*x);
                engine::Mat4 inverse = x->worldToLocal(), freshInverse = fresh.inverse();
                // Bytes are compared because == on floats takes 0 and -0 as equal. The inverse has
                // to match the inverse of the whole fresh product, so a chain of inverted local
                // matrices, which may round differently, would not do.
                EXPECT_EQ(std::memcmp(&world, &fresh, sizeof(world)), 0) << x->gameObject().name();
                EXPECT_EQ(std::memcmp(&inverse, &freshInverse, sizeof(inverse)), 0)
                    << x->gameObject().name();
            }
        }
    }
}

// The second argument of setParent picks what survives: true keeps the world pose and works out a
// new local one, false keeps the local pose and lets the world one change.
TEST(TransformHierarchy, SetParentKeepsOrResetsTheWorldPose) {
    Engine e;
    GameObject* p = GameObject::create("p");
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    p->transform().setLocalScale({2, 2, 2});
    GameObject* c = GameObject::create("c");
    c->transform().setPosition({0, 0, 1});

    c->transform().setParent(&p->transform(), true);
    expectNear(c->transform().position(), {0, 0, 1}, "world position kept");
    expectNear(c->transform().lossyScale(), {1, 1, 1}, "world scale kept");

    // Leaving with the world pose kept gives c an unturned rotation and scale 1 as its local pose.
    // The forward check below needs that, since only then is c's forward the same as its parent's.
    c->transform().setParent(nullptr, true);
    c->transform().setLocalPosition({0, 0, 1});
    c->transform().setParent(&p->transform(), false);
    // Local (0,0,1) under a parent turned 90 degrees about y and scaled 2: two units along +x.
    expectNear(c->transform().position(), {12, 0, 0}, "local pose kept");
    expectNear(c->transform().forward(), {1, 0, 0}, "forward follows the parent");
    expectNear(c->transform().inverseTransformPoint(c->transform().position()), {0, 0, 0},
               "inverse");
    expectNear(p->transform().transformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    expectNear(p->transform().transformVector({0, 0, 1}), {2, 0, 0}, "vector takes scale");
}

TEST(TransformHierarchy, ChildrenAreOrderedAndSearchable) {
    Engine e;
    GameObject* p = GameObject::create("p");
    for (const char* n : {"a", "b", "c"}) {
        GameObject::create(n, &p->transform());
    }
    ASSERT_EQ(p->transform().childCount(), 3);
    EXPECT_EQ(p->transform().child(1)->gameObject().name(), "b");
    // The order goes from a, b, c to c, a, b, which is why child(0) below is c and "deep" lands
    // under it.
    p->transform().child(2)->setSiblingIndex(0);
    EXPECT_EQ(p->transform().child(0)->gameObject().name(), "c");
    GameObject::create("deep", p->transform().child(0));
    ASSERT_NE(p->transform().find("c/deep"), nullptr);
    EXPECT_EQ(p->transform().find("c/none"), nullptr);
    // With three children, index 7 is out of range and answers null.
    EXPECT_EQ(p->transform().child(7), nullptr);
    // A parent cannot go under its own child.
    p->transform().setParent(p->transform().child(0));
    // The refused call leaves p a root. Had it been accepted, p and c would be each other's parent
    // and a walk up the parents would never end.
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST(TransformHierarchy, ComponentLookupSearchesChildrenAndParents) {
    Engine e;
    // Local to this test and a different type from the Marker at namespace scope further down.
    struct Marker : engine::ComponentOf<Marker> {};
    GameObject* root = GameObject::create("root");
    GameObject* mid = GameObject::create("mid", &root->transform());
    GameObject* leaf = GameObject::create("leaf", &mid->transform());
    auto* m = mid->addComponent<Marker>();
    EXPECT_EQ(root->getComponentInChildren<Marker>(), m);
    EXPECT_EQ(leaf->getComponentInParent<Marker>(), m);
    EXPECT_EQ(leaf->getComponent<Marker>(), nullptr);
    // Inactive objects are passed over by the search through children unless its argument is true,
    // so the same call finds nothing and then finds m.
    mid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(true), m);
    std::vector<Marker*> all;
    e.findAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace

namespace {
struct Marker : engine::ComponentOf<Marker> {};
}  // namespace

// Every kind of change marks the transform's chain and the latest mark anywhere in the
// generation current when it came, which a cache made before it relies on; a change that
// changes nothing marks nothing.
TEST(TransformChangeMarks, EveryKindOfChangeShowsInTheChainAndInTheLatestMark) {
    // One change to try on a leaf that hangs under a root, with a second, separate root at hand;
    // marks says whether the change must leave a mark.
    struct Change {
        const char* what;
        std::function<void(GameObject& leaf, GameObject& other)> apply;
        bool marks;
    };
    const std::vector<Change> changes = {
        {"a move", [](GameObject& l, GameObject&) { l.transform().setLocalPosition({1, 2, 3}); },
         true},
        {"a turn",
         [](GameObject& l, GameObject&) {
             l.transform().setLocalRotation(Quat::fromEuler({0, 30, 0}));
         },
         true},
        {"a scale", [](GameObject& l, GameObject&) { l.transform().setLocalScale({2, 2, 2}); },
         true},
        {"a new parent",
         [](GameObject& l, GameObject& o) { l.transform().setParent(&o.transform()); }, true},
        {"deactivated", [](GameObject& l, GameObject&) { l.setActive(false); }, true},
        {"a component added", [](GameObject& l, GameObject&) { l.addComponent<Marker>(); }, true},
        {"a component disabled",
         [](GameObject& l, GameObject&) { l.getComponent<Marker>()->setEnabled(false); }, true},
        {"the same position again",
         [](GameObject& l, GameObject&) {
             l.transform().setLocalPosition(l.transform().localPosition());
         },
         false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Engine and tree are new for each case, so a leaf deactivated or moved by one case does
        // not carry over to the next.
        Engine e;
        GameObject* root = GameObject::create("root");
        GameObject* leaf = GameObject::create("leaf", &root->transform());
        // The case that disables a component dereferences what getComponent gives, so the leaf
        // must have a Marker beforehand.
        leaf->addComponent<Marker>();
        GameObject* other = GameObject::create("other");
        // Building the tree leaves marks of its own. Opening a generation afterwards makes those
        // older than g, which the two asserts confirm, so a mark equal to g can only come from the
        // change applied below.
        engine::Transform::nextGeneration();
        const std::uint32_t g = engine::Transform::generation();
        ASSERT_LT(engine::Transform::lastMarkedIn(), g);
        ASSERT_LT(root->transform().changedIn(), g);
        c.apply(*leaf, *other);
        EXPECT_EQ(engine::Transform::lastMarkedIn() == g, c.marks);
        EXPECT_EQ(leaf->transform().changedIn() == g, c.marks);
        // The root is looked up after the change: for "a new parent" it is other, so the mark is
        // expected on the chain the leaf has joined.
        EXPECT_EQ(leaf->transform().root()->changedIn() == g, c.marks);
    }
}
