#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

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
    p->transform().child(2)->setSiblingIndex(0);
    EXPECT_EQ(p->transform().child(0)->gameObject().name(), "c");
    GameObject::create("deep", p->transform().child(0));
    ASSERT_NE(p->transform().find("c/deep"), nullptr);
    EXPECT_EQ(p->transform().find("c/none"), nullptr);
    EXPECT_EQ(p->transform().child(7), nullptr);
    // A parent cannot go under its own child.
    p->transform().setParent(p->transform().child(0));
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST(TransformHierarchy, ComponentLookupSearchesChildrenAndParents) {
    Engine e;
    struct Marker : engine::ComponentOf<Marker> {};
    GameObject* root = GameObject::create("root");
    GameObject* mid = GameObject::create("mid", &root->transform());
    GameObject* leaf = GameObject::create("leaf", &mid->transform());
    auto* m = mid->addComponent<Marker>();
    EXPECT_EQ(root->getComponentInChildren<Marker>(), m);
    EXPECT_EQ(leaf->getComponentInParent<Marker>(), m);
    EXPECT_EQ(leaf->getComponent<Marker>(), nullptr);
    mid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(true), m);
    std::vector<Marker*> all;
    e.findAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
