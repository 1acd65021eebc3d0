#include <gtest/gtest.h>

#include "engine/core/Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

TEST(Clone, CopiesTheHierarchyAndRemapsInnerHandles) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    GameObject* holder = GameObject::create("templates");
    holder->setActive(false);
    GameObject* tmpl = GameObject::create("piece", &holder->transform());
    tmpl->setTag("Piece");
    tmpl->transform().setLocalPosition({1, 2, 3});
    GameObject* cap = GameObject::create("cap", &tmpl->transform());
    GameObject* outside = GameObject::create("outside");
    outside->setActive(false);
    auto* outer = outside->addComponent<Recorder>();

    auto* root = tmpl->addComponent<Recorder>();
    root->journal = &j;
    root->label = "root";
    root->recordFrames = false;
    auto* inner = cap->addComponent<Recorder>();
    inner->journal = &j;
    inner->label = "inner";
    inner->recordFrames = false;
    root->peer = inner;   // inside the copied hierarchy
    inner->peer = outer;  // outside it

    GameObject* copy = e.clone(*tmpl);
    EXPECT_EQ(j, (Journal{"root:create", "inner:create", "root:enable", "inner:enable"}))
        << "a clone is created inside the cloning call";
    EXPECT_EQ(copy->tag(), "Piece");
    EXPECT_EQ(copy->transform().position(), engine::Vec3(1, 2, 3));
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* copyCap = &copy->transform().child(0)->gameObject();
    EXPECT_EQ(copyCap->name(), "cap");
    auto* copyRoot = copy->getComponent<Recorder>();
    auto* copyInner = copyCap->getComponent<Recorder>();
    ASSERT_NE(copyRoot, root);
    EXPECT_EQ(copyRoot->peer.get(), copyInner) << "handles inside the copy point at the copy";
    EXPECT_EQ(copyInner->peer.get(), outer) << "handles outside the copy are kept";
    EXPECT_EQ(root->peer.get(), inner) << "the template is untouched";
    EXPECT_EQ(copyInner->label, "inner");
}

TEST(Clone, UnderAParentKeepsTheLocalPose) {
    Engine e;
    GameObject* tmpl = GameObject::create("t");
    tmpl->transform().setLocalPosition({1, 0, 0});
    GameObject* parent = GameObject::create("p");
    parent->transform().setPosition({10, 0, 0});
    GameObject* a = e.clone(*tmpl, &parent->transform());
    EXPECT_EQ(a->transform().position(), engine::Vec3(11, 0, 0));
    GameObject* b =
        e.clone(*tmpl, engine::Vec3(0, 5, 0), engine::Quat::identity(), &parent->transform());
    EXPECT_EQ(b->transform().position(), engine::Vec3(0, 5, 0));
    EXPECT_EQ(parent->transform().childCount(), 2);
}

TEST(Clone, CopiesEveryObjectsLayerAndLeavesTheTemplatesAlone) {
    Engine e;
    GameObject* tmpl = GameObject::create("t");
    tmpl->setLayer(5);
    GameObject* child = GameObject::create("c", &tmpl->transform());
    child->setLayer(9);
    GameObject::create("plain", &tmpl->transform());

    GameObject* copy = e.clone(*tmpl);
    ASSERT_EQ(copy->transform().childCount(), 2);
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().child(0)->gameObject().layer(), 9);
    EXPECT_EQ(copy->transform().child(1)->gameObject().layer(), 0) << "the default layer is 0";

    copy->setLayer(2);
    EXPECT_EQ(tmpl->layer(), 5) << "a copy's layer is its own";
}

}  // namespace
