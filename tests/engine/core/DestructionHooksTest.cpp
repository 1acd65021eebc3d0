// What the disable and destroy hooks of dying objects may do to the hierarchy being destroyed:
// everything they reach is either destroyed with it or left whole, never half freed.

#include <gtest/gtest.h>

#include "engine/core/Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using enginetest::Journal;
using enginetest::makeRecorder;
using enginetest::Recorder;

namespace {

// A parent with one child, and an unrelated object beside them.
struct Family {
    Recorder* parent;
    Recorder* child;
    Recorder* bystander;
};

// One row of the table. The hooks are set after the objects have lived through a frame, and the
// journal is cleared before the returned object is destroyed, so only the effects of the
// destruction are compared.
struct HookCase {
    const char* what;
    // Sets the hooks up; returns the object whose destruction starts it all.
    std::function<GameObject*(Family&, Journal&)> arrange;
    bool bystanderSurvives;
    Journal journal;  // hooks seen after the destruction was asked for
};

TEST(DestructionHooks, WhatHooksDoToADyingHierarchyIsSafe) {
    const std::vector<HookCase> cases = {
        {"a child's disable hook destroys its parent",
         [](Family& f, Journal&) {
             // Asks for the parent's destruction while the child is already being destroyed. The
             // child finishes first, and the parent still goes in the same frame.
             f.child->onDisableDo = [&f](Recorder&) { engine::destroy(&f.parent->gameObject()); };
             return &f.child->gameObject();
         },
         true,
         {"child:disable", "child:destroy", "parent:disable", "parent:destroy"}},
        {"a child's disable hook moves the child to the top",
         [](Family& f, Journal&) {
             // Leaving the hierarchy does not save the child: it was already marked to go with its
             // parent, and the order of the hooks stays the same.
             f.child->onDisableDo = [](Recorder& r) { r.transform().setParent(nullptr); };
             return &f.parent->gameObject();
         },
         true,
         {"parent:disable", "child:disable", "parent:destroy", "child:destroy"}},
        {"a parent's disable hook makes a new child",
         [](Family& f, Journal& j) {
             // The new child gets no entries at all, not even "late:create", and the search for
             // "late" after the frame finds nothing.
             f.parent->onDisableDo = [&j](Recorder& r) {
                 makeRecorder(j, "late", false, &r.transform());
             };
             return &f.parent->gameObject();
         },
         true,
         {"parent:disable", "child:disable", "parent:destroy", "child:destroy"}},
        {"a child's destroy hook adds a component to its parent",
         [](Family& f, Journal&) {
             // The parent's own destroy hook has already run by now, as parents come before their
             // children. The component added this late has no journal, so only the component count
             // shows that it was removed too.
             f.child->onDestroyDo = [&f](Recorder&) {
                 f.parent->gameObject().addComponent<Recorder>();
             };
             return &f.parent->gameObject();
         },
         true,
         {"parent:disable", "child:disable", "parent:destroy", "child:destroy"}},
        {"a disable hook moves a live object under the dying one",
         [](Family& f, Journal&) {
             // The one case where the bystander dies. It is disabled as soon as it arrives, ahead
             // of the child, but destroyed last, because it joined behind the existing child.
             f.parent->onDisableDo = [&f](Recorder& r) {
                 f.bystander->transform().setParent(&r.transform());
             };
             return &f.parent->gameObject();
         },
         false,
         {"parent:disable", "bystander:disable", "child:disable", "parent:destroy", "child:destroy",
          "bystander:destroy"}},
        {"a disable hook switches a dying child off and on again",
         [](Family& f, Journal&) {
             // Switching the child off runs its disable hook early. Switching it on again brings
             // no enable entry, and the child is not disabled a second time when its own turn
             // comes.
             f.parent->onDisableDo = [&f](Recorder&) {
                 f.child->gameObject().setActive(false);
                 f.child->gameObject().setActive(true);
             };
             return &f.parent->gameObject();
         },
         true,
         {"parent:disable", "child:disable", "parent:destroy", "child:destroy"}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;  // outlives the engine, whose shutdown still reports hooks
        Engine e;
        Family f{};
        f.parent = makeRecorder(j, "parent", false);
        f.child = makeRecorder(j, "child", false, &f.parent->transform());
        f.bystander = makeRecorder(j, "bystander", false);
        // The raw pointers in the family dangle once their objects are freed. These handles turn
        // empty instead, so they can be asked afterwards who is left.
        Ref<GameObject> parent(&f.parent->gameObject()), child(&f.child->gameObject());
        Ref<GameObject> bystander(&f.bystander->gameObject());
        // Gets the first-frame hooks out of the way, so that they cannot show up in the compared
        // journal.
        e.frame();
        GameObject* doomed = c.arrange(f, j);
        j.clear();
        // Only a request; the hooks and the freeing happen in the frame that follows.
        e.destroy(doomed);
        e.frame();
        EXPECT_EQ(j, c.journal);
        EXPECT_FALSE(parent);
        EXPECT_FALSE(child);
        EXPECT_EQ(bool(bystander), c.bystanderSurvives);
        EXPECT_EQ(e.findObject("late"), nullptr);
        // Each object carries one Recorder, so objects, components and roots share the same count.
        // A stray "late" object or added component would raise it.
        const size_t left = c.bystanderSurvives ? 1 : 0;
        EXPECT_EQ(e.objectCount(), left);
        EXPECT_EQ(e.componentCount(), left);
        EXPECT_EQ(e.activeScene().rootObjects().size(), left);
        // A failed EXPECT does not stop the test, so the size is checked again before the first
        // element is read.
        if (left && e.activeScene().rootObjects().size() == left) {
            EXPECT_EQ(e.activeScene().rootObjects()[0], bystander.get());
            EXPECT_EQ(bystander->transform().parent(), nullptr);
        }
        e.runFrames(2);  // the registries hold nothing that was freed
    }
}

// Objects made by the hooks of a scene being unloaded belong to the scene that replaces it.
TEST(DestructionHooks, ObjectsMadeDuringAnUnloadJoinTheIncomingScene) {
    struct Case {
        const char* what;
        // A pointer to a data member, so the same scene builder can fill either the disable or the
        // destroy action through r->*c.hook.
        Recorder::Action Recorder::*hook;
    };
    const std::vector<Case> cases = {{"disable hook", &Recorder::onDisableDo},
                                     {"destroy hook", &Recorder::onDestroyDo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        Engine e;
        int orphans = 0;
        e.registerScene(1, "one", [&](engine::Scene&) {
            auto* r = GameObject::create("leaver")->addComponent<Recorder>();
            r->*c.hook = [&](Recorder&) {
                // Lets the hook make one orphan, however often it is called.
                if (orphans++ == 0) {
                    makeRecorder(j, "orphan", false);
                }
            };
        });
        e.registerScene(2, "two", [](engine::Scene&) { GameObject::create("two"); });
        e.loadScene(1);
        e.frame();
        // The next frame unloads scene 1, which runs the leaver's hook and so makes the orphan in
        // the middle of the switch.
        e.loadScene(2);
        e.frame();
        GameObject* orphan = e.findObject("orphan");
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(orphan, nullptr);
        EXPECT_EQ(orphan->scene(), &e.activeScene());
        // The orphan and the object "two" made by the builder.
        EXPECT_EQ(e.activeScene().rootObjects().size(), 2u);
        // Shows that the orphan is a normal member of the new scene: it can be destroyed like any
        // other object, and the roots drop from two to one.
        e.destroy(orphan);
        e.frame();
        EXPECT_EQ(e.findObject("orphan"), nullptr);
        EXPECT_EQ(e.activeScene().rootObjects().size(), 1u);
        EXPECT_NE(e.findObject("two"), nullptr);
    }
}

TEST(DestructionHooks, ADestructionAskedForDuringAnUnloadStillHappens) {
    Journal j;
    Engine e;
    Recorder* keeper = makeRecorder(j, "keeper", false);
    // A load leaves this object alone, so only the request made in the leaver's destroy hook can
    // remove it.
    e.keepAcrossLoads(&keeper->gameObject());
    Ref<GameObject> kept(&keeper->gameObject());
    e.registerScene(1, "one", [&](engine::Scene&) {
        auto* r = GameObject::create("leaver")->addComponent<Recorder>();
        r->onDestroyDo = [&](Recorder&) { engine::destroy(kept.get()); };
    });
    e.registerScene(2, "two", [](engine::Scene&) {});
    e.loadScene(1);
    e.frame();
    e.loadScene(2);
    e.frame();
    EXPECT_FALSE(kept) << "asked for by the unload, so gone at the end of that frame";
    // The second scene's builder makes nothing and the leaver went with its scene, so zero also
    // proves the keeper was freed.
    EXPECT_EQ(e.objectCount(), 0u);
}

}  // namespace
