// The Extensions helpers for transforms, scene objects and screen UI, on small headless scenes.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/utility/Extensions.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using framework::Extensions;

// Tells objects apart in the look-ups and records the order they go in.
class Marker : public engine::ComponentOf<Marker> {
  public:
    // A borrowed list that receives the owner's name on destruction. It stays null unless a test
    // sets it, and once set, the list must outlive this component.
    std::vector<std::string>* gone = nullptr;

  protected:
    void onDestroy() override {
        if (gone) {
            // Names are appended as the hooks run, so the list shows the order of destruction.
            gone->push_back(gameObject().name());
        }
    }
};

// Without a parent the object becomes a root of the scene. Callers keep plain pointers and do not
// delete them; removal goes through engine::destroy or the end of the engine.
GameObject* marked(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->addComponent<Marker>();
    return o;
}

// Compares each coordinate to within 0.001, as the positions come out of chains of transforms and
// are not exact. `what` names the table row in the failure message.
void expectNear(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// ---------------------------------------------------------------- scene paths

TEST(FindComponentInScene, WalksRootThenChildrenByNameFirstMatchWinning) {
    engine::Engine e;
    GameObject* root = GameObject::create("Root");  // no Marker of its own
    GameObject* a = marked("A", root);
    GameObject* b = marked("B", a);
    // C hangs below this second A. The search settles on the first A and does not come back to try
    // this one, so "Root/A/C" must fail although such an object exists.
    GameObject* a2 = marked("A", root);  // a second A: never reached
    marked("C", a2);
    GameObject* hidden = marked("Hidden", root);
    // Inactive objects can still be found by path, as the "Root/Hidden" row expects.
    hidden->setActive(false);
    GameObject* laterRoot = marked("Root");  // a second root of that name
    // The same rule applied to roots: the first "Root" is chosen, and since it has no child of
    // this name, "Root/OnlyHere" fails.
    marked("OnlyHere", laterRoot);
    GameObject* kept = marked("Kept");
    e.keepAcrossLoads(kept);

    struct Case {
        // The optional lets the table hold both a null pointer and an empty string, two different
        // inputs that give the same message.
        std::optional<std::string> path;  // nullopt: a null path
        // When both this and `error` are null, the call must return normally with a null
        // component, as for "Root", which exists but carries no Marker.
        GameObject* object;               // the object whose Marker is expected; null for none
        const char* error;                // the message expected instead
    };
    // Both slash kinds separate names, and repeated, leading or trailing ones are ignored. A path
    // made only of slashes has no names left and counts as corrupt, whereas an empty string counts
    // as null. Names are matched with their case, and the first name must be a root, so "A" alone
    // fails.
    const Case cases[] = {
        {"Root/A/B", b, nullptr},
        {"Root\\A\\B", b, nullptr},
        {"Root\\A/B", b, nullptr},
        {"//Root///A/B/", b, nullptr},
        {"Root/A", a, nullptr},
        {"Root/Hidden", hidden, nullptr},
        {"Root", nullptr, nullptr},  // reached, but it has no Marker
        {"Root/A/C", nullptr, "The path is corrupt"},
        {"Root/OnlyHere", nullptr, "The path is corrupt"},
        {"A", nullptr, "The path is corrupt"},
        {"Root/Nope", nullptr, "The path is corrupt"},
        {"Kept", nullptr, "The path is corrupt"},  // not in the active scene
        {"root/A", nullptr, "The path is corrupt"},
        {"/", nullptr, "The path is corrupt"},
        {"\\//", nullptr, "The path is corrupt"},
        {"", nullptr, "The path is null"},
        {std::nullopt, nullptr, "The path is null"},
    };
    for (const Case& c : cases) {
        std::string what = c.path ? "path '" + *c.path + "'" : "null path";
        try {
            // The pointer comes from the string held in the case table, so it stays valid for the
            // whole call.
            Marker* found =
                Extensions::FindComponentInScene<Marker>(c.path ? c.path->c_str() : nullptr);
            // Reached only when the call did not throw, so a row that expects a message fails here
            // instead of passing unnoticed.
            ASSERT_EQ(c.error, nullptr) << what << " should have thrown";
            EXPECT_EQ(found, c.object ? c.object->getComponent<Marker>() : nullptr) << what;
        } catch (const std::invalid_argument& err) {
            // The opposite check: an exception on a row that expects none stops the test. It also
            // keeps the string comparison below from receiving a null expected message.
            ASSERT_NE(c.error, nullptr) << what << " threw " << err.what();
            EXPECT_STREQ(err.what(), c.error) << what;
        }
    }
    // The component type is a template argument, so the same path can also yield B's Transform.
    EXPECT_EQ(Extensions::FindComponentInScene<Transform>("Root/A/B"), &b->transform());
}

// ---------------------------------------------------------------- nearest and farthest

TEST(ClosestAndFarthest, StrictlyBetterLaterElementsWinAndTheFarthestStartsFromZero) {
    engine::Engine e;
    GameObject* origin = GameObject::create("origin");
    // The origin lies away from zero, so measuring from the world origin instead of this object
    // would pick other elements.
    origin->transform().setPosition({1, 1, 1});
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        // Positions in the list of items, where -1 stands for an expected null.
        int closest, farthest;  // indices; -1 for none
    };
    // In "nearest last" the distances are 8, 4 and 1, so index 2 is closest and index 0 farthest.
    // In the tie row all three are 2 and the first keeps its place, since a later one must be
    // strictly better. For "standing on it" the distance 0 does not exceed the farthest search's
    // starting value of 0, so that search finds nothing.
    const Case cases[] = {
        {"empty", {}, -1, -1},
        {"one", {{4, 5, 1}}, 0, 0},
        {"nearest last", {{9, 1, 1}, {1, 1, 5}, {1, 2, 1}}, 2, 0},
        {"ties keep the earlier", {{3, 1, 1}, {1, 3, 1}, {1, 1, -1}}, 0, 0},
        {"farthest last", {{1, 2, 1}, {1, 1, 4}, {-9, 1, 1}}, 0, 2},
        {"standing on it", {{1, 1, 1}, {1, 1, 1}}, 0, -1},
        {"one on it, one away", {{1, 1, 1}, {2, 1, 1}}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<Marker*> items;
        for (const Vec3& p : c.positions) {
            GameObject* o = marked("item");
            o->transform().setPosition(p);
            items.push_back(o->getComponent<Marker>());
        }
        // -1 has to be turned into null before indexing, because it is no valid index and the
        // empty case has no items at all.
        Marker* wantClosest = c.closest < 0 ? nullptr : items[c.closest];
        Marker* wantFarthest = c.farthest < 0 ? nullptr : items[c.farthest];
        EXPECT_EQ(Extensions::GetClosestTransform(origin->transform(), items), wantClosest)
            << c.what;
        EXPECT_EQ(Extensions::GetFarestTransform(origin->transform(), items), wantFarthest)
            << c.what;
        // Destruction takes effect when the frame ends, so the objects are marked here and the
        // frame below removes them before the next case builds its own.
        for (Marker* m : items) {
            engine::destroy(&m->gameObject());
        }
        e.frame();
    }
}

TEST(ClosestAndFarthest, NullElementsAreSkipped) {
    engine::Engine e;
    GameObject* origin = GameObject::create("origin");
    GameObject* far = marked("far");
    far->transform().setPosition({0, 0, 8});
    // Nulls stand both before and after the one real element, so they must neither become the
    // starting candidate nor replace the one already found.
    std::vector<Marker*> items{nullptr, far->getComponent<Marker>(), nullptr};
    EXPECT_EQ(Extensions::GetClosestTransform(origin->transform(), items), items[1]);
    EXPECT_EQ(Extensions::GetFarestTransform(origin->transform(), items), items[1]);
}

// ---------------------------------------------------------------- destroying children

TEST(DestroyChildren, EveryChildGoesAtTheEndOfTheFrameInTheOrderVisited) {
    struct Case {
        const char* what;
        // Both helpers take a const Transform&, so one function pointer type covers them and the
        // same steps run for each.
        void (*destroy)(const Transform&);
        std::vector<std::string> order;
    };
    // The two helpers remove the same children and differ in the order, which the recorded names
    // reveal.
    const Case cases[] = {
        {"first to last", &Extensions::DestroyChildren, {"c0", "c1", "c2"}},
        {"last to first", &Extensions::DestroyAllChildren, {"c2", "c1", "c0"}},
    };
    for (const Case& c : cases) {
        // Declared before the engine: the parent's own destroy hook runs when the engine goes.
        std::vector<std::string> gone;
        engine::Engine e;
        GameObject* parent = marked("parent");
        // The parent records into the same list, so destroying it along with its children would
        // add a fourth name and fail the comparison.
        parent->getComponent<Marker>()->gone = &gone;
        for (const char* name : {"c0", "c1", "c2"}) {
            marked(name, parent)->getComponent<Marker>()->gone = &gone;
        }
        // The grandchild's Marker keeps a null list, so its name does not appear in the expected
        // order. Its removal is checked through the reference below.
        GameObject* grandchild = marked("g", &parent->transform().child(1)->gameObject());
        // The Ref can still be asked whether its object is alive after the object has gone, when
        // the plain pointer may no longer be used.
        engine::Ref<GameObject> grand = grandchild;

        c.destroy(parent->transform());
        // The call only marks the children. Until the frame ends they are still attached and their
        // destroy hooks have not run.
        EXPECT_EQ(parent->transform().childCount(), 3) << c.what << ": not before the frame ends";
        EXPECT_TRUE(gone.empty()) << c.what;
        // Ending the frame carries out the pending destruction, and the checks below depend on it.
        e.frame();
        EXPECT_EQ(gone, c.order) << c.what;
        EXPECT_EQ(parent->transform().childCount(), 0) << c.what;
        EXPECT_FALSE(grand.alive()) << c.what << ": grandchildren go with their parents";
        EXPECT_TRUE(parent->alive()) << c.what;

        c.destroy(parent->transform());  // no children: nothing happens
        e.frame();
        EXPECT_TRUE(parent->alive()) << c.what;
    }
}

// ---------------------------------------------------------------- layers and transforms

TEST(Layers, SetLayerTouchesChildrenOnlyWhenAskedAndRecursivelyAlwaysDoes) {
    struct Case {
        const char* what;
        // Either "root" or "a", choosing the object the helper is called on. Starting from "a"
        // shows that parents and siblings stay untouched.
        const char* target;
        // The lambdas capture nothing, so they convert to this plain pointer type and hide the
        // different parameter lists of the two helpers.
        void (*set)(GameObject&);
        std::vector<int> layers;  // root, a, a1, b
    };
    // Objects start on layer 0, so a 0 in the expected list marks one that must not change. The
    // first row leaves out the last argument and the last row passes false; both change the target
    // alone.
    const Case cases[] = {
        {"alone", "root", [](GameObject& o) { Extensions::SetLayer(o, 5); }, {5, 0, 0, 0}},
        {"with children",
         "root",
         [](GameObject& o) { Extensions::SetLayer(o, 5, true); },
         {5, 5, 5, 5}},
        {"recursively",
         "root",
         [](GameObject& o) { Extensions::SetLayersRecursively(o, 7); },
         {7, 7, 7, 7}},
        {"a branch",
         "a",
         [](GameObject& o) { Extensions::SetLayersRecursively(o, 3); },
         {0, 3, 3, 0}},
        {"a branch alone",
         "a",
         [](GameObject& o) { Extensions::SetLayer(o, 3, false); },
         {0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        GameObject* root = GameObject::create("root");
        GameObject* a = GameObject::create("a", &root->transform());
        GameObject* a1 = GameObject::create("a1", &a->transform());
        GameObject* b = GameObject::create("b", &root->transform());
        b->setActive(false);  // inactive ones are set too
        // The names are compared as std::string because == on two char pointers would compare
        // addresses, not text.
        c.set(std::string(c.target) == "root" ? *root : *a);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int>{root->layer(), a->layer(), a1->layer(), b->layer()}), c.layers)
            << c.what;
    }
}

TEST(ResetTransformation, PutsTheObjectAtTheWorldOriginUnturnedAtUnitScale) {
    engine::Engine e;
    GameObject* parent = GameObject::create("parent");
    // With the parent moved, turned and scaled, the child's local origin is not the world origin.
    // Resetting only the local position would leave the child at {5, -2, 3} and fail.
    parent->transform().setPosition({5, -2, 3});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = GameObject::create("child", &parent->transform());
    child->transform().setLocalPosition({1, 1, 1});
    child->transform().setLocalEulerAngles({10, 20, 30});
    child->transform().setLocalScale({3, 4, 5});

    Extensions::ResetTransformation(child->transform());
    Vec3 p = child->transform().position();
    // The world position is worked out through the parent's turn and scale, so a small tolerance
    // is allowed.
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    // Rotation and scale are reset in local terms and compared exactly. The child therefore still
    // takes on the parent's 90 degree turn and its scale of 2 in the world.
    EXPECT_EQ(child->transform().localRotation(), engine::Quat::identity());
    EXPECT_EQ(child->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(parent->transform().position(), Vec3(5, -2, 3)) << "the parent stays";
}

TEST(GetOrAddComponent, AddsOnceThenReturnsTheSameOne) {
    engine::Engine e;
    GameObject* o = GameObject::create("o");
    Marker* added = Extensions::GetOrAddComponent<Marker>(*o);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Extensions::GetOrAddComponent<Marker>(*o), added);
    // Counting the components catches a second Marker that was added even though the first one was
    // returned.
    std::vector<Marker*> all;
    o->getComponents(all);
    EXPECT_EQ(all.size(), 1u);

    // Here the Marker was added by other means before the first call, and it must be returned as
    // it is.
    GameObject* other = marked("other");
    EXPECT_EQ(Extensions::GetOrAddComponent<Marker>(*other), other->getComponent<Marker>());
}

// ---------------------------------------------------------------- cameras and canvases

TEST(CameraProperty, IsTheMainCameraCachedUntilItIsDestroyed) {
    engine::Engine e;
    // With no camera the result is null, and that null must not be remembered: the same call has
    // to find the camera added below.
    EXPECT_EQ(Extensions::Camera(), nullptr);
    GameObject* first = GameObject::create("first");
    // The tag is what makes this camera count as the main one.
    first->setTag(engine::Camera::kMainTag);
    auto* firstCam = first->addComponent<engine::Camera>();
    EXPECT_EQ(Extensions::Camera(), firstCam) << "an empty cache looks again";

    GameObject* second = GameObject::create("second");
    second->setTag(engine::Camera::kMainTag);
    auto* secondCam = second->addComponent<engine::Camera>();
    // Deactivating the first camera moves the engine's own choice to the second one, so the two
    // checks below tell the cached answer apart from a fresh search.
    first->setActive(false);
    EXPECT_EQ(engine::Camera::main(), secondCam);
    EXPECT_EQ(Extensions::Camera(), firstCam) << "kept while it lives";

    // The cache lets go of a camera only once it is really destroyed, and that happens at the end
    // of the frame, so the frame must run before the next check.
    engine::destroy(first);
    e.frame();
    EXPECT_EQ(Extensions::Camera(), secondCam) << "fetched again once destroyed";
}

TEST(GetCanvasTransform, FindsTheFirstActiveCanvasAndSearchesAgainWhileThereIsNone) {
    engine::Engine e;
    EXPECT_EQ(Extensions::GetCanvasTransform(), nullptr);
    GameObject* off = GameObject::create("off");
    // This canvas is created first but made inactive, so finding nothing shows that the search
    // passes over it and does not store a null for good.
    off->addComponent<engine::Canvas>();
    off->setActive(false);
    EXPECT_EQ(Extensions::GetCanvasTransform(), nullptr) << "inactive canvases do not count";

    GameObject* first = GameObject::create("first");
    first->addComponent<engine::Canvas>();
    EXPECT_EQ(Extensions::GetCanvasTransform(), &first->transform());
    // Two canvases are active from here on. The answer must stay with the one already found, even
    // though this one was created earlier.
    off->setActive(true);
    EXPECT_EQ(Extensions::GetCanvasTransform(), &first->transform()) << "cached once found";
    EXPECT_EQ(Extensions::cachedCanvasTransform.get(), &first->transform());

    // Once the cached canvas is gone the search starts again, and `off` is the one active canvas
    // left.
    engine::destroy(first);
    e.frame();
    EXPECT_EQ(Extensions::GetCanvasTransform(), &off->transform())
        << "a destroyed canvas counts as none";
}

TEST(OrthographicBounds, SpansTheDownwardViewSquareInXAndZ) {
    engine::Engine e;
    GameObject* o = GameObject::create("cam");
    o->transform().setPosition({1, 20, 3});
    o->transform().setLocalEulerAngles({90, 0, 0});  // looking down; the box ignores it anyway
    auto* cam = o->addComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->nearClip = 0.5f;
    cam->farClip = 100;
    engine::Bounds b = Extensions::OrthographicBounds(*cam);
    // The orthographic size 5 is used as the half extent in both x and z, with no aspect ratio: 1
    // - 5 = -4 and 3 - 5 = -2. The height runs downward from the camera at 20, from 20 - 0.5 =
    // 19.5 at the near plane to 20 - 100 = -80 at the far one.
    EXPECT_EQ(b.min(), Vec3(-4, -80, -2));
    EXPECT_EQ(b.max(), Vec3(6, 19.5f, 8));
}

// ---------------------------------------------------------------- screen UI

struct OverlayScene {
    // Members are initialised in the order they are declared, so the engine exists before the
    // canvas object is created in it. Keep it first.
    engine::Engine e;
    GameObject* canvas = GameObject::create("Canvas");
    OverlayScene() {
        canvas->addComponent<RectTransform>();
        canvas->addComponent<engine::Canvas>();
    }
    // An image of the given size whose pivot sits at an offset from its parent's centre.
    GameObject* element(const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        // Without a parent the element goes directly under the canvas. The position is then an
        // offset from the screen centre, which is (540, 960) in these tests.
        GameObject* o = GameObject::create(name, &(parent ? parent : canvas)->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        o->addComponent<engine::Image>();
        return o;
    }
    // Press and release each get a frame of their own. Afterwards the pointer rests at p with no
    // press left open to affect the next case.
    void pointerAt(Vec2 p) {
        e.input().pointerPress(p);
        e.frame();
        e.input().pointerRelease(p);
        e.frame();
    }
};

TEST(IsOverUI, CastsAtThePointersPositionAndKeepsTheRecordAndHits) {
    OverlayScene s;  // 1080 x 1920 headless: canvas units are pixels
    GameObject* back = s.element("Back", {0, 0}, {400, 400});
    GameObject* front = s.element("Front", {100, 0}, {100, 100});
    // This image is centred at x = 390, on top of the back one, but does not take part in casts. A
    // hit there must list the back image alone.
    s.element("Glass", {-150, 0}, {50, 50})->getComponent<engine::Image>()->raycastTarget = false;
    struct Case {
        Vec2 pointer;
        // The expected images with the topmost first. An empty list also means that IsOverUI must
        // return false.
        std::vector<GameObject*> hits;
    };
    // The back image covers x from 340 up to but not including 740, and the front one covers 590
    // to 690. At 640 both are hit and the later created front comes first, while 739 and 740 check
    // the two sides of the right edge.
    const Case cases[] = {
        {{540, 960}, {back}}, {{640, 960}, {front, back}},
        {{390, 960}, {back}},                        // on the image that lets taps through
        {{10, 10}, {}},       {{739, 960}, {back}},  // right edge of the back image still inside
        {{740, 960}, {}},                            // and just beyond it
    };
    // Holding on to the last record keeps it alive, so a new one cannot be given the same address
    // and the inequality check below stays meaningful.
    std::shared_ptr<engine::PointerEventData> previous;
    for (const Case& c : cases) {
        std::string what = "pointer at " + std::to_string(c.pointer.x);
        s.pointerAt(c.pointer);
        EXPECT_EQ(Extensions::IsOverUI(), !c.hits.empty()) << what;
        // The record and the hit list are held by pointers that are read next, so a null must stop
        // the test here.
        ASSERT_TRUE(Extensions::_eventDataCurrentPosition) << what;
        EXPECT_EQ(Extensions::_eventDataCurrentPosition->position, c.pointer) << what;
        EXPECT_NE(Extensions::_eventDataCurrentPosition, previous) << what << ": a new record";
        previous = Extensions::_eventDataCurrentPosition;
        ASSERT_TRUE(Extensions::_results) << what;
        std::vector<GameObject*> got;
        for (const engine::UiHit& h : *Extensions::_results) {
            got.push_back(&h.graphic->gameObject());
        }
        EXPECT_EQ(got, c.hits) << what;
    }

    s.pointerAt({640, 960});
    // The pointer stays where both images overlap. Hiding the front one leaves a single hit, and
    // hiding the canvas below leaves none.
    front->setActive(false);
    EXPECT_TRUE(Extensions::IsOverUI());
    EXPECT_EQ(Extensions::_results->size(), 1u) << "the hidden image is not hit";
    s.canvas->setActive(false);
    EXPECT_FALSE(Extensions::IsOverUI()) << "nothing on a hidden canvas";
}

TEST(SwitchToRectTransform, GivesThePivotOfOneElementInTheLocalSpaceOfAnother) {
    struct Case {
        const char* what;
        // Anchored position of the target's pivot, measured from the centre of its parent.
        Vec2 toAt;
        Vec2 toPivot;
        float toScale;
        float toTurn;  // degrees about z
        bool nested;   // `to` inside a shifted parent
        Vec2 expected;
    };
    // `from` has its pivot 100 px right of and 50 px above the centre of the screen.
    const Case cases[] = {
        {"same place", {100, 50}, {0.5f, 0.5f}, 1, 0, false, {0, 0}},
        {"offset", {-200, 300}, {0.5f, 0.5f}, 1, 0, false, {300, -250}},
        {"scaled", {-200, 300}, {0.5f, 0.5f}, 2, 0, false, {150, -125}},
        {"turned", {-200, 300}, {0.5f, 0.5f}, 1, 90, false, {-250, -300}},
        {"pivot in a corner", {-200, 300}, {0, 0}, 1, 0, false, {300, -250}},
        {"nested", {-200, 300}, {0.5f, 0.5f}, 1, 0, true, {260, -250}},
    };
    for (const Case& c : cases) {
        OverlayScene s;
        GameObject* from = s.element("From", {100, 50}, {80, 60});
        // The pivot is moved off the centre so that measuring from the centre would show: the
        // centre lies at (120, 35), 20 right of and 15 below the pivot.
        from->getComponent<RectTransform>()->setPivot({0.25f, 0.75f});
        GameObject* parent = c.nested ? s.element("Parent", {40, 0}, {500, 500}) : nullptr;
        GameObject* to = s.element("To", {0, 0}, {200, 100}, parent);
        auto* rt = to->getComponent<RectTransform>();
        rt->setPivot(c.toPivot);
        rt->setAnchoredPosition(c.toAt);
        // Scale and turn are set on the target because the result is expressed in its local space,
        // where both must be undone.
        to->transform().setLocalScale({c.toScale, c.toScale, 1});
        to->transform().setLocalEulerAngles({0, 0, c.toTurn});
        expectNear(Extensions::SwitchToRectTransform(*from->getComponent<RectTransform>(), *rt),
                   c.expected, c.what);
    }
}

TEST(GetWorldPositionOfCanvasElement, CastsTheElementsPositionThroughTheMainCamera) {
    engine::Engine e;
    GameObject* camObj = GameObject::create("cam");
    camObj->setTag(engine::Camera::kMainTag);
    // The camera stands at z = -10 and looks along positive z, so a canvas at z = 5 is met 15
    // units ahead.
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->addComponent<engine::Camera>();

    GameObject* canvasObj = GameObject::create("World");
    canvasObj->addComponent<RectTransform>()->setSizeDelta({100, 100});
    // In world space the canvas is placed by its own transform, which lets each case put its plane
    // ahead of the camera, behind it or edge on.
    canvasObj->addComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* el = GameObject::create("El", &canvasObj->transform());
    auto* rt = el->addComponent<RectTransform>();
    rt->setSizeDelta({4, 4});

    struct Case {
        const char* what;
        Vec3 canvasAt;
        Vec3 canvasTurn;
        bool orthographic;
        std::optional<float> depth;  // along the camera where the plane is met; none: a miss
    };
    // A canvas at z = -20 lies behind the camera, and the ray does not reach it. Turned 90 degrees
    // about y, the canvas plane runs parallel to the orthographic ray, so there is no single
    // meeting point either.
    const Case cases[] = {
        {"ahead", {1, 2, 5}, {0, 0, 0}, false, 15.0f},
        {"ahead, farther", {-30, 12, 40}, {0, 0, 0}, false, 50.0f},
        {"orthographic", {3, 4, 5}, {0, 0, 0}, true, 15.0f},
        {"behind the camera", {1, 2, -20}, {0, 0, 0}, false, std::nullopt},
        {"edge on to an orthographic ray", {1, 2, 5}, {0, 90, 0}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        cam->orthographic = c.orthographic;
        canvasObj->transform().setPosition(c.canvasAt);
        canvasObj->transform().setLocalEulerAngles(c.canvasTurn);
        Vec2 got = Extensions::GetWorldPositionOfCanvasElement(*rt);
        // Left as it is for a miss, so a ray that does not meet the plane must give the default
        // Vec2.
        Vec2 want;
        if (c.depth) {
            // The element sits at the canvas position, and its world x and y are taken directly as
            // screen coordinates, with the depth along the camera as the third value. For the
            // first case that is the screen point (1, 2) at depth 15.
            Vec3 screen(c.canvasAt.x, c.canvasAt.y, *c.depth);
            want = cam->screenToWorldPoint(screen).xy();
        }
        expectNear(got, want, c.what);
    }
    EXPECT_EQ(Extensions::_camera.get(), cam) << "through the cached main camera";
}

TEST(GetWorldPositionOfCanvasElement, WithoutACameraTheScreenPointLiesOnTheOverlay) {
    OverlayScene s;
    GameObject* el = s.element("El", {100, -40}, {10, 10});
    // The overlay's units are pixels and its centre is (540, 960), so an offset of (100, -40)
    // lands on (640, 920).
    expectNear(Extensions::GetWorldPositionOfCanvasElement(*el->getComponent<RectTransform>()),
               {640, 920}, "overlay element");
}

// ---------------------------------------------------------------- colours and rectangles

TEST(Alpha, ReplacesAlphaAndKeepsTheColour) {
    engine::Engine e;
    GameObject* o = GameObject::create("o");
    auto* sprite = o->addComponent<engine::SpriteRenderer>();
    sprite->setColor({0.1f, 0.2f, 0.3f, 1.0f});
    // The three colour channels have different values, so a helper that overwrote or swapped one
    // of them would fail the comparison.
    Extensions::Fade(*sprite, 0.25f);
    EXPECT_EQ(sprite->color(), Color(0.1f, 0.2f, 0.3f, 0.25f));

    GameObject* ui = GameObject::create("ui");
    auto* image = ui->addComponent<engine::Image>();
    image->setColor({0.4f, 0.5f, 0.6f, 0.9f});
    Extensions::SetColorA(*image, 0.0f);
    EXPECT_EQ(image->color(), Color(0.4f, 0.5f, 0.6f, 0.0f));
    // Calling through the base type shows that SetAlpha works on a plain Graphic, and the change
    // is read back through the image.
    engine::Graphic& graphic = *image;
    Extensions::SetAlpha(graphic, 0.75f);
    EXPECT_EQ(image->color(), Color(0.4f, 0.5f, 0.6f, 0.75f));

    // These overloads take a colour and return the changed one. Color32 holds alpha as a byte from
    // 0 to 255, while Color uses floats, so 200 and 0.1 are each on their own scale.
    EXPECT_EQ(Extensions::SetColorA(Color32(10, 20, 30, 40), 200), Color32(10, 20, 30, 200));
    EXPECT_EQ(Extensions::SetColorA(Color(0.5f, 0.6f, 0.7f, 0.8f), 0.1f),
              Color(0.5f, 0.6f, 0.7f, 0.1f));
}

TEST(RectSetters, ReplaceOneCoordinateAndKeepTheOther) {
    engine::Engine e;
    GameObject* canvas = GameObject::create("c");
    canvas->addComponent<engine::Canvas>();
    GameObject* o = GameObject::create("o", &canvas->transform());
    auto* rt = o->addComponent<RectTransform>();
    struct Case {
        const char* what;
        // All six setters share this signature, so one loop body serves different properties.
        void (*set)(RectTransform&, float);
        // Reads the whole property back, which lets the test check the coordinate that must not
        // change as well as the one that was set.
        Vec2 (*read)(const RectTransform&);
    };
    const Case cases[] = {
        {"size x", &Extensions::SetSizeDeltaX,
         [](const RectTransform& r) { return r.sizeDelta(); }},
        {"anchor x", &Extensions::SetAnchorPosX,
         [](const RectTransform& r) { return r.anchoredPosition(); }},
        {"pivot x", &Extensions::SetPivotPosX, [](const RectTransform& r) { return r.pivot(); }},
    };
    // The y setters have a table of their own because the expected vector is built the other way
    // round: x is kept and y replaced.
    const Case ys[] = {
        {"size y", &Extensions::SetSizeDeltaY,
         [](const RectTransform& r) { return r.sizeDelta(); }},
        {"anchor y", &Extensions::SetAnchorPosY,
         [](const RectTransform& r) { return r.anchoredPosition(); }},
        {"pivot y", &Extensions::SetPivotPosY, [](const RectTransform& r) { return r.pivot(); }},
    };
    // The starting values all differ from each other and from 7 and -3, so writing to the wrong
    // property or coordinate cannot go unnoticed.
    rt->setSizeDelta({10, 20});
    rt->setAnchoredPosition({30, 40});
    rt->setPivot({0.1f, 0.2f});
    for (const Case& c : cases) {
        Vec2 before = c.read(*rt);
        // The size goes from {10, 20} to {7, 20}. The pivot also receives 7, far outside 0..1, and
        // must keep it unclamped.
        c.set(*rt, 7.0f);
        EXPECT_EQ(c.read(*rt), Vec2(7.0f, before.y)) << c.what;
    }
    for (const Case& c : ys) {
        // The x loop has already changed this same RectTransform, so the kept value is read again
        // here: the size is now {7, 20} and becomes {7, -3}.
        Vec2 before = c.read(*rt);
        c.set(*rt, -3.0f);
        EXPECT_EQ(c.read(*rt), Vec2(before.x, -3.0f)) << c.what;
    }
}

}  // namespace
