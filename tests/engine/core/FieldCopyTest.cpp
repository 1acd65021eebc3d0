// Copying a component onto another object through its class's field list.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::FieldList;
using engine::GameObject;

namespace {

// Lists three of its fields for copying. The other two are left out on purpose: one shows that
// unlisted fields keep their defaults, the other records what the creation hook saw.
class Spinner : public engine::ComponentOf<Spinner> {
  public:
    float speed = 1;
    std::string axis = "y";
    std::vector<int> steps;
    int notListed = 7;
    // Starts at a value that neither the default speed of 1 nor the copied 4.5 can be mistaken
    // for. As it is not listed, a copy can only get it from its own creation hook.
    float speedSeenOnCreate = -1;

    static FieldList<Spinner> fields() {
        return FieldList<Spinner>()
            .add("speed", &Spinner::speed)
            .add("axis", &Spinner::axis)
            .add("steps", &Spinner::steps);
    }

  protected:
    void onCreate() override { speedSeenOnCreate = speed; }
};

// Lists its base's fields and one of its own.
class FastSpinner : public engine::ComponentOf<FastSpinner, Spinner> {
  public:
    int boost = 0;
    static FieldList<FastSpinner> fields() {
        // Takes over the base's three entries and adds one, which makes the four the test below
        // expects.
        return FieldList<FastSpinner>().addAll(Spinner::fields()).add("boost", &FastSpinner::boost);
    }
};

// Inherits Spinner's list but declares none of its own.
class SilentSpinner : public engine::ComponentOf<SilentSpinner, Spinner> {
  public:
    // Spinner::fields() is still found by name through inheritance. Copying with that list would
    // lose this field without a word, so such a class has to be refused.
    int extra = 0;
};

class Unlisted : public engine::ComponentOf<Unlisted> {
  public:
    int value = 0;
};

class NeedsArgument : public engine::ComponentOf<NeedsArgument> {
  public:
    // With no default constructor, a copy cannot be made first and filled afterwards, even though
    // the class has a list of its own.
    explicit NeedsArgument(int v) : value(v) {}
    int value;
    static FieldList<NeedsArgument> fields() {
        return FieldList<NeedsArgument>().add("value", &NeedsArgument::value);
    }
};

TEST(FieldCopy, ListedFieldsAreCopiedAndTheRestKeepTheirDefaults) {
    Engine e;
    auto* src = GameObject::create("src")->addComponent<Spinner>();
    // The source's creation hook ran inside addComponent() with speed still 1, so the 4.5 seen by
    // the copy's hook must have been copied before that hook ran.
    src->speed = 4.5f;
    src->axis = "z";
    src->steps = {1, 2, 3};
    src->notListed = 99;
    GameObject* dest = GameObject::create("dest");

    engine::Component* copy = src->copyTo(*dest);
    auto* spinner = dynamic_cast<Spinner*>(copy);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(dest->getComponent<Spinner>(), spinner);
    EXPECT_EQ(&spinner->gameObject(), dest);
    EXPECT_EQ(spinner->speed, 4.5f);
    EXPECT_EQ(spinner->axis, "z");
    EXPECT_EQ(spinner->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(spinner->notListed, 7);
    // The fields were in place before the copy's creation hook ran.
    EXPECT_EQ(spinner->speedSeenOnCreate, 4.5f);
    // The source is untouched.
    EXPECT_EQ(src->steps.size(), 3u);
}

TEST(FieldCopy, TheCopyHasTheSourcesExactTypeAndItsBaseFields) {
    Engine e;
    auto* src = GameObject::create("src")->addComponent<FastSpinner>();
    src->speed = 2;
    src->boost = 5;
    GameObject* dest = GameObject::create("dest");
    // Copies through a reference to the base class, so the type of the copy has to come from the
    // object itself and not from the type at the call.
    const engine::Component& asBase = *src;
    auto* copy = dynamic_cast<FastSpinner*>(asBase.copyTo(*dest));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->speed, 2);
    EXPECT_EQ(copy->boost, 5);
    EXPECT_EQ(FastSpinner::fields().size(), 4u);
}

TEST(FieldCopy, ClassesWithoutTheirOwnListAreRefusedByName) {
    struct Case {
        const char* name;
        // A factory, so that each component is made in the engine its own round of the loop
        // creates.
        std::function<engine::Component*(GameObject*)> make;
        const char* className;
    };
    const Case cases[] = {
        {"no list at all", [](GameObject* o) { return o->addComponent<Unlisted>(); }, "Unlisted"},
        {"only a base's list", [](GameObject* o) { return o->addComponent<SilentSpinner>(); },
         "SilentSpinner"},
        {"no way to make one", [](GameObject* o) { return o->addComponent<NeedsArgument>(3); },
         "NeedsArgument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        engine::Component* src = c.make(GameObject::create("src"));
        GameObject* dest = GameObject::create("dest");
        try {
            src->copyTo(*dest);
            ADD_FAILURE() << "copied without a list";
        } catch (const std::invalid_argument& ex) {
            // Looks for the full class name. For SilentSpinner, a message that named only its base
            // Spinner would not match.
            EXPECT_NE(std::string(ex.what()).find(c.className), std::string::npos) << ex.what();
        }
        // Nothing half-made is left on the destination.
        EXPECT_TRUE(dest->components().empty());
    }
}

}  // namespace
