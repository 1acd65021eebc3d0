// The small kit helpers: opponent names, the off-screen pointer, the player trigger, the texture
// scroller.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/helpers/EventTrigger.h"
#include "framework/helpers/Globalizer.h"
#include "framework/helpers/UvScroller.h"
#include "framework/helpers/Window_QuestPointer.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec3;
using framework::Continent;
using framework::Country;
using framework::Globalizer;

Country country(const char* name, bool active, std::vector<std::string> names) {
    Country c;
    c.isActive = active;
    c.countryName = name;
    // The list arrives by value, so it can be moved into the country without a second copy.
    c.names = std::move(names);
    return c;
}

// Six countries, of which only A, B and C can be drawn: Off is inactive itself, Sleeping lies in
// an inactive continent, and Nameless has nobody to offer. Countries and continents are active
// unless told otherwise, which europe and asia rely on.
Globalizer world() {
    Globalizer g;
    Continent europe;
    europe.continentName = "Europe";
    europe.countries = {country("A", true, {"a1", "a2"}), country("Off", false, {"x"}),
                        country("B", true, {"b1"})};
    Continent asleep;
    asleep.isActive = false;
    asleep.countries = {country("Sleeping", true, {"z"})};
    Continent asia;
    asia.countries = {country("C", true, {"c1", "c2", "c3"}), country("Nameless", true, {})};
    g.continents = {europe, asleep, asia};
    return g;
}

TEST(Globalizer, OnePersonFromEachActiveCountryInRandomOrder) {
    const Globalizer g = world();
    std::set<std::vector<std::string>> orders;
    // Fixed seeds keep the outcome the same on each run, while forty of them give the order enough
    // chances to vary.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::seed(seed);
        std::vector<framework::Person> persons = g.GetRandomPersons(3);
        ASSERT_EQ(persons.size(), 3u);
        std::vector<std::string> countries;
        for (const auto& p : persons) {
            countries.push_back(p.country.countryName);
            const auto& names = p.country.names;
            EXPECT_NE(std::find(names.begin(), names.end(), p.name), names.end())
                << p.name << " is a name of " << p.country.countryName;
        }
        // Stored before the sort below, which would make all the orders alike. Three countries
        // allow six orders, and more than three of them must have turned up.
        orders.insert(countries);
        std::sort(countries.begin(), countries.end());
        EXPECT_EQ(countries, (std::vector<std::string>{"A", "B", "C"}))
            << "inactive countries and continents never drawn, nameless ones passed over";
    }
    EXPECT_GT(orders.size(), 3u) << "the order is random";
}

// The request is an upper limit: no country is drawn twice, so ten asked for gives three. The
// single draw has no list to leave empty, so for an empty world it returns a person whose name is
// empty.
TEST(Globalizer, AskingForMoreThanThereAreGivesOneEachAndAStandInWhenNone) {
    const Globalizer g = world();
    EXPECT_EQ(g.GetRandomPersons(10).size(), 3u);
    EXPECT_TRUE(g.GetRandomPersons(0).empty());
    EXPECT_FALSE(g.GetRandomPerson().name.empty());
    Globalizer empty;
    EXPECT_TRUE(empty.GetRandomPersons(2).empty());
    EXPECT_EQ(empty.GetRandomPerson().name, "");
}

TEST(Globalizer, ShippedNamesLoadFromTheResources) {
    const auto before = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(SLOTSORT_CONTENT_DIR) / "resources");
    // The instance is kept between calls, so it is dropped after the root has changed; otherwise
    // names loaded earlier from another root could be tested instead.
    Globalizer::Reset();
    const Globalizer& g = Globalizer::Instance();
    EXPECT_GE(g.continents.size(), 2u);
    std::vector<framework::Person> persons = g.GetRandomPersons(4);
    EXPECT_EQ(persons.size(), 4u);
    // Dropped again so that later tests do not see these names. The checks above are EXPECT and
    // not ASSERT, so a failed one still lets the old root be put back.
    Globalizer::Reset();
    engine::Resources::setRoot(before);
}

// Only x and y count: (3, -3, 7) gives -45, which is brought to 315, and a vector with nothing but
// depth gives 0 like the zero vector. The upper end is open, so a full turn must come out as 0 and
// not as 360.
TEST(Window_QuestPointer, AngleIsCounterClockwiseFromRightInZeroTo360) {
    const std::pair<Vec3, float> cases[] = {
        {{1, 0, 0}, 0},  {{0, 1, 0}, 90},   {{-1, 0, 0}, 180}, {{0, -1, 0}, 270},
        {{1, 1, 0}, 45}, {{3, -3, 7}, 315}, {{0, 0, 0}, 0},    {{0, 0, 5}, 0},
    };
    for (auto [dir, deg] : cases) {
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        const float got = framework::Window_QuestPointer::GetAngleFromVectorFloat(dir);
        EXPECT_NEAR(got, deg, 1e-3f);
        EXPECT_LT(got, 360.0f);
    }
}

// An orthographic camera at the origin looking along +z: world (x, y) lands at screen
// (540 + 96 x, 960 + 96 y) on the 1080 x 1920 headless screen.
class QuestPointerTest : public ::testing::Test {
  protected:
    // Held by pointer so that a test with several cases can throw the engine away and start with a
    // new one.
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    engine::RectTransform* pointer = nullptr;
    engine::Image* image = nullptr;
    framework::Window_QuestPointer* quest = nullptr;

    // Sets up camera, canvas, goal and pointer window in the current engine and overwrites the
    // members with the new objects. Pointers from an earlier call belong to an earlier scene.
    void build(Vec3 target) {
        GameObject* camObj = GameObject::create("camera");
        camObj->setTag(engine::Camera::kMainTag);
        camObj->transform().setPosition({0, 0, -10});
        auto* cam = camObj->addComponent<engine::Camera>();
        cam->orthographic = true;
        // Half the height of the view, so 1920 pixels cover 20 units, which is the 96 pixels per
        // unit used in the expected positions.
        cam->orthographicSize = 10;
        GameObject* canvas = GameObject::create("canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>();
        GameObject* goal = GameObject::create("goal");
        goal->transform().setPosition(target);
        GameObject* window = GameObject::create("quest", &canvas->transform());
        // The window stays inactive until its pointer child, sprites and target are in place,
        // because the component reads them when it starts. Activating it at the end sets that off.
        window->setActive(false);
        window->addComponent<engine::RectTransform>();
        GameObject* p = GameObject::create("Pointer", &window->transform());
        pointer = p->addComponent<engine::RectTransform>();
        image = p->addComponent<engine::Image>();
        quest = window->addComponent<framework::Window_QuestPointer>();
        quest->arrowSprite = "arrow";
        quest->crossSprite = "cross";
        quest->targetTransform = &goal->transform();
        window->setActive(true);
        e->runFrames(1);  // right from the first frame
    }
};

// World (1, 2) is 96 pixels right and 192 up from the centre at (540, 960). The pointer is not
// turned, since a cross has no direction.
TEST_F(QuestPointerTest, OnScreenACrossSitsOnTheTarget) {
    build({1, 2, 0});
    EXPECT_EQ(image->sprite, "cross");
    Vec3 at = pointer->transform().position();
    EXPECT_NEAR(at.x, 540 + 96, 0.5f);
    EXPECT_NEAR(at.y, 960 + 192, 0.5f);
    EXPECT_TRUE(engine::approxEqual(pointer->transform().localEulerAngles(), Vec3(), 1e-3f));
}

TEST_F(QuestPointerTest, OffScreenAnArrowHeldInsideTheBorderPointsAtIt) {
    struct Case {
        Vec3 target;
        float x, y, angle;
        const char* sprite;
    };
    // Each axis is held 150 pixels inside the screen on its own. A target at (20, -20) would land
    // at (2460, -960) and is brought to (1080 - 150, 150), while its direction of 315 degrees is
    // kept.
    const std::vector<Case> cases = {
        {{-40, 0, 0}, 150, 960, 180, "arrow"},
        {{0, 30, 0}, 540, 1770, 90, "arrow"},
        {{20, -20, 0}, 930, 150, 315, "arrow"},
        // Exactly 150 pixels from the left edge: the border counts as outside.
        {{-390.0f / 96.0f, 0, 0}, 150, 960, 180, "arrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        // The old engine is destroyed first. Assigning the new one directly would build it while
        // the old one still lived.
        e.reset();
        e = std::make_unique<Engine>();
        build(c.target);
        EXPECT_EQ(image->sprite, c.sprite);
        Vec3 at = pointer->transform().position();
        EXPECT_NEAR(at.x, c.x, 0.5f);
        EXPECT_NEAR(at.y, c.y, 0.5f);
        EXPECT_NEAR(pointer->transform().localPosition().z, 0, 1e-4f);
        EXPECT_NEAR(pointer->transform().localEulerAngles().z, c.angle, 0.01f);
    }
}

TEST_F(QuestPointerTest, TheTargetIsReadOnceAndShowHideSwitchTheWindow) {
    build({1, 0, 0});
    // Read again, this target would lie far off the left edge and turn the cross into an arrow.
    quest->targetTransform->setPosition({-50, 0, 0});
    e->runFrames(1);
    EXPECT_EQ(image->sprite, "cross") << "the place taken when created";
    quest->Hide();
    EXPECT_FALSE(quest->gameObject().activeSelf());
    quest->Show();
    EXPECT_TRUE(quest->gameObject().activeSelf());
}

struct TriggerRig {
    framework::EventTrigger* trigger = nullptr;
    GameObject* visitor = nullptr;
    int enters = 0;
    int stays = 0;
};

// Zone and visitor are both left at the default position, so they overlap from the start. The
// visitor has the rigid body, and gravity is off so that it does not fall out of the zone.
TriggerRig triggerRig(const char* visitorTag) {
    TriggerRig r;
    GameObject* zone = GameObject::create("zone");
    zone->addComponent<engine::BoxCollider>()->isTrigger = true;
    r.trigger = zone->addComponent<framework::EventTrigger>();
    r.visitor = GameObject::create("visitor");
    r.visitor->setTag(visitorTag);
    r.visitor->addComponent<engine::BoxCollider>();
    r.visitor->addComponent<engine::RigidBody>()->useGravity = false;
    return r;
}

TEST(EventTrigger, OnlyThePlayerTriggersAndStaysRunEveryGiveTime) {
    struct Case {
        const char* tag;
        float step;
        int enters;
        std::vector<int> stayOnSteps;  // steps (counted from 1, the entering one) that run stay
    };
    // The time counts from zero again after each run, with no remainder carried over. At 0.03 s
    // steps 2 to 5 add up to 0.12 and step 5 runs it, then 6 to 9 do the same; a kept remainder of
    // 0.02 would have brought the second run forward to step 8.
    const std::vector<Case> cases = {
        // Stay starts on the step after entering; 0.03 s steps reach 0.1 on every fourth.
        {"Player", 0.03f, 1, {5, 9, 13}},
        {"Player", 0.05f, 1, {3, 5, 7, 9, 11, 13}},
        {"Enemy", 0.03f, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.step);
        Engine e;
        TriggerRig r = triggerRig(c.tag);
        int enters = 0, stays = 0;
        r.trigger->OnEnterEvent.addListener([&] { ++enters; });
        r.trigger->OnStayEvent.addListener([&] { ++stays; });
        e.runFrames(1);  // creation; physics steps below are driven by hand
        // The frame above may already have called the listeners, so the counts start over.
        enters = stays = 0;
        engine::Physics& physics = e.module<engine::Physics>();
        // The first frame already entered the pair; start over with a fresh overlap.
        r.visitor->setActive(false);
        // A step without the visitor lets the pair end, so that its return counts as a new entry.
        physics.afterFixedStep(c.step);
        r.visitor->setActive(true);
        // Time gathered in the earlier overlap would bring the first run forward.
        r.trigger->time = 0;
        std::vector<int> stayed;
        for (int step = 1; step <= 14; ++step) {
            const int before = stays;
            // Stepping the physics by hand fixes the length and number of steps, independent of
            // how many a frame would run. The entering step itself adds no stay time.
            physics.afterFixedStep(c.step);
            if (stays > before) {
                stayed.push_back(step);
            }
        }
        EXPECT_EQ(enters, c.enters);
        EXPECT_EQ(stayed, c.stayOnSteps);
    }
}

TEST(UvScroller, ScrollsWithFrameTimeAndPutsTheOffsetBackWhenDisabled) {
    backend::HeadlessBackend hb(1080, 1920, 0.1f);
    Engine e(&hb);
    auto* r = GameObject::create("belt")->addComponent<engine::MeshRenderer>();
    // Two materials with the second one chosen, so that a scroller ignoring the index would move
    // the first and be noticed.
    r->materials.resize(2);
    r->materials[1].textureOffset = {0.25f, 0.5f};
    auto* s = GameObject::create("scroller")->addComponent<framework::UvScroller>();
    s->targetRenderer = r;
    s->materialIndex = 1;
    s->speedX = 1;
    s->speedY = -2;
    e.runFrames(10);  // a second
    // The starting offset is taken from the material itself and kept, because the material's own
    // value is overwritten while scrolling.
    EXPECT_TRUE(engine::approxEqual(s->initOffset, engine::Vec2(0.25f, 0.5f)));
    EXPECT_NEAR(r->materials[1].textureOffset.x, 1.25f, 1e-4f);
    EXPECT_NEAR(r->materials[1].textureOffset.y, -1.5f, 1e-4f) << "no wrapping: it repeats";
    EXPECT_EQ(r->materials[0].textureOffset, engine::Vec2()) << "only the chosen material";
    // The offset is back as soon as the component is disabled, without waiting for a frame.
    s->setEnabled(false);
    EXPECT_EQ(r->materials[1].textureOffset, engine::Vec2(0.25f, 0.5f));
    // Only indices 0 and 1 exist. With 7 the scroller has to do without a material both when
    // enabled and on each frame, and must leave the others as they are.
    s->materialIndex = 7;
    s->setEnabled(true);
    e.runFrames(2);  // past the materials: nothing to scroll, nothing breaks
    EXPECT_EQ(r->materials[1].textureOffset, engine::Vec2(0.25f, 0.5f));
}

}  // namespace
