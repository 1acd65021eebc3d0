/*
 * Clones templates and checks what the copy takes over: child objects, tags, layers, handles, pose
 * and active state. Recorder components write their create and enable hooks into a Journal, which
 * shows when a copy comes to life. Where hooks are checked, the templates sit under a deactivated
 * holder, so the entries come from the copies alone.
 */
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
    // Deactivated before the template goes in, so the template stays inactive although its own
    // flag is on, and its hooks do not run.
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

    // With no parent given, the copy does not hang under the inactive holder, so it becomes active
    // at once.
    GameObject* copy = e.clone(*tmpl);
    // Both creates come before the first enable, and the parent comes before its child in each
    // round.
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
    // This overload takes a world pose: the copy stands at (0, 5, 0) although its parent is at x =
    // 10. Read as a local pose, it would give (10, 5, 0).
    GameObject* b =
        e.clone(*tmpl, engine::Vec3(0, 5, 0), engine::Quat::identity(), &parent->transform());
    EXPECT_EQ(b->transform().position(), engine::Vec3(0, 5, 0));
    EXPECT_EQ(parent->transform().childCount(), 2);
}

// Under a parent, with the local pose kept or the world pose, active or not: the copy hangs
// there and nowhere else, active as its parent and template make it, created only if active.
TEST(Clone, UnderAParentHangsThereActiveAsItsParentIs) {
    struct Case {
        bool parentActive, templateActive, keepWorldPose;
    };
    const Case cases[] = {{true, true, false},  {true, true, true},   {false, true, false},
                          {false, true, true},  {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent active " << c.parentActive << ", template active "
                                        << c.templateActive << ", world pose " << c.keepWorldPose);
        Journal j;
        Engine e;
        GameObject* holder = GameObject::create("templates");
        // Moves the template's world position away from its local one, so the two modes give
        // different results: the world pose kept is (1, 3, 0), while the local (1, 0, 0) under a
        // parent at x = 10 gives (11, 0, 0).
        holder->transform().setLocalPosition({0, 3, 0});
        holder->setActive(false);
        GameObject* tmpl = GameObject::create("t", &holder->transform());
        tmpl->setActive(c.templateActive);
        tmpl->transform().setLocalPosition({1, 0, 0});
        enginetest::addRecorder(tmpl, j, "copy", false);
        GameObject* parent = GameObject::create("p");
        parent->transform().setPosition({10, 0, 0});
        parent->setActive(c.parentActive);
        // Counted once the holder and the parent exist, so a copy that also became a root would
        // raise the number.
        const size_t roots = e.activeScene().rootObjects().size();

        GameObject* copy = e.clone(*tmpl, &parent->transform(), c.keepWorldPose);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        EXPECT_EQ(parent->transform().childCount(), 1);
        EXPECT_EQ(e.activeScene().rootObjects().size(), roots) << "a copy with a parent is no root";
        EXPECT_EQ(copy->scene(), parent->scene());
        // The copy takes the template's own flag, not the inactive state that came from the
        // holder.
        EXPECT_EQ(copy->activeSelf(), c.templateActive);
        const bool active = c.parentActive && c.templateActive;
        EXPECT_EQ(copy->activeInHierarchy(), active);
        const Journal created{"copy:create", "copy:enable"};
        EXPECT_EQ(j, active ? created : Journal{});
        EXPECT_EQ(copy->transform().position(),
                  c.keepWorldPose ? engine::Vec3(1, 3, 0) : engine::Vec3(11, 0, 0));
        j.clear();
        parent->setActive(true);
        // The hooks held back by an inactive parent run now, if the copy's own flag is on. A copy
        // that was already active must not report them a second time, and one switched off itself
        // stays silent.
        EXPECT_EQ(j, c.templateActive && !c.parentActive ? created : Journal{});
        e.destroy(parent);
        e.frame();
        j.clear();  // the engine's end reports nothing of the copy
    }
}

TEST(Clone, CopiesEveryObjectsLayerAndLeavesTheTemplatesAlone) {
    Engine e;
    GameObject* tmpl = GameObject::create("t");
    tmpl->setLayer(5);
    GameObject* child = GameObject::create("c", &tmpl->transform());
    child->setLayer(9);
    // Gets no layer of its own, which shows that a child does not take its parent's 5.
    GameObject::create("plain", &tmpl->transform());

    GameObject* copy = e.clone(*tmpl);
    ASSERT_EQ(copy->transform().childCount(), 2);
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().child(0)->gameObject().layer(), 9);
    EXPECT_EQ(copy->transform().child(1)->gameObject().layer(), 0) << "the default layer is 0";

    // Changing the copy after cloning would show up in the template if the two shared the value.
    copy->setLayer(2);
    EXPECT_EQ(tmpl->layer(), 5) << "a copy's layer is its own";
}

}  // namespace
