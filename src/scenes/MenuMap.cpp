/*
 * Lays out the challenge map as 3D islands along the z axis, with level buttons on a winding path,
 * and sets up the orthographic camera that looks down on it. A running z in the build loop places
 * each ground after the last, and each ground then places its own buttons, stones and bridge in
 * local coordinates. Labels and button canvases share the camera's rotation, so one view value has
 * to reach them all. The parts made here are handed to the game components as pointers, most of
 * them hidden at first, and the scroller gets its limits last, once the button positions are
 * known.
 */
#include "scenes/MenuMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/MeshBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/menu/ChallengeMapScroller.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGround.h"
#include "game/menu/MainMenuGroundManager.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The camera looks down the column at this angle; labels and canvases turn the same way so they
// face it.
constexpr float kTilt = 50.0f;
// Half the width of an island, and the sway of the path across it.
constexpr float kIslandHalfWidth = 3.7f;
constexpr float kSway = 1.8f;
// World units per unit of a button's canvas.
constexpr float kCanvasScale = 0.01f;
// Labels and canvases stand this far towards the camera from what they label, so the 3D shapes
// never cut into them; the camera is orthographic, so this does not move them on the screen.
constexpr float kLift = 2.5f;

const Color kInk{0.98f, 0.97f, 0.93f};
const Color kDark{0.12f, 0.14f, 0.20f};
const Color kGold{1.0f, 0.80f, 0.22f};
const Color kDiamond{0.45f, 0.85f, 1.0f};

// A round slab of radius 1 from y = 0 down to -height, its top edge rounded.
engine::MeshPtr slab(const char* name, float height, float round, int segments) {
    // The profile runs from the bottom centre out to the side, up it, round the top edge and back
    // to the centre. With unit radius and the top at y = 0, a scale sets radius and thickness
    // directly and the object's position is the height of its top.
    engine::MeshBuilder b(name);
    std::vector<Vec2> profile = {{0.0f, -height}, {1.0f, -height}, {1.0f, -round}};
    engine::MeshBuilder::appendArc(profile, {1.0f - round, -round}, round, 0.0f, 90.0f, 4);
    profile.push_back({0.0f, 0.0f});
    engine::LatheOptions o;
    o.segments = segments;
    b.addLathe(profile, o);
    return b.finish(false);
}

struct Meshes {
    engine::MeshPtr disc = slab("MapDisc", 1.0f, 0.18f, 40);
    engine::MeshPtr island = slab("MapIsland", 1.0f, 0.06f, 56);
};

// The material is made anew for each renderer, so shapes sharing a mesh can still differ in
// colour.
engine::MeshRenderer* solid(GameObject& o, const engine::MeshPtr& mesh, const Color& c) {
    auto* r = o.addComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    engine::Material m;
    m.name = "Map";
    m.color = c;
    r->materials = {m};
    return r;
}

// A disc of the given radius and height whose top sits at y.
GameObject* disc(const std::string& name, Transform& parent, const Meshes& meshes, Vec3 at,
                 float radius, float height, const Color& c) {
    GameObject* o = GameObject::create(name, &parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(Vec3(radius, height, radius));
    solid(*o, meshes.disc, c);
    return o;
}

// Turns an object to face the camera and moves it towards it.
void faceCamera(GameObject& o, const Quat& view, Vec3 at) {
    // Both values are local, so the parent must be neither rotated nor scaled for the object to
    // face the camera and be lifted by the full kLift. View's forward axis points away from the
    // camera, hence the subtraction.
    o.transform().setLocalRotation(view);
    o.transform().setLocalPosition(at - view * Vec3(0, 0, kLift));
}

engine::WorldText* worldLabel(const std::string& name, Transform& parent, const Quat& view, Vec3 at,
                              float size, const std::string& text, const Color& c) {
    GameObject* o = GameObject::create(name, &parent);
    faceCamera(*o, view, at);
    auto* t = o->addComponent<engine::WorldText>();
    t->fontSize = size;
    // The text box follows the font size: at 0.62 it is 3.72 wide and about 0.87 high.
    t->size = Vec2(size * 6.0f, size * 1.4f);
    t->bold = true;
    t->color = c;
    t->setText(text);
    return t;
}

GameObject* uiNode(const std::string& name, Transform& parent, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::create(name, &parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return o;
}

engine::Image* uiImage(const std::string& name, Transform& parent, Vec2 at, Vec2 size,
                       const std::string& sprite, const Color& c, bool keepAspect = true) {
    auto* i = uiNode(name, parent, at, size)->addComponent<engine::Image>();
    i->sprite = sprite;
    i->setColor(c);
    i->preserveAspect = keepAspect;
    // Pictures do not take part in raycasts unless the caller turns this back on, as the purchase
    // button does, so decoration does not catch its taps.
    i->raycastTarget = false;
    return i;
}

engine::Text* uiText(const std::string& name, Transform& parent, Vec2 at, Vec2 size, float font,
                     const std::string& s, const Color& c = kInk) {
    auto* t = uiNode(name, parent, at, size)->addComponent<engine::Text>();
    t->fontSize = font;
    t->bold = true;
    t->setColor(c);
    t->raycastTarget = false;
    t->setText(s);
    return t;
}

// Three stars in a shallow arch under the button, where a locked level shows its offer instead.
GameObject* starRow(const std::string& name, Transform& parent, const Color& c, bool hidden) {
    GameObject* row = uiNode(name, parent, Vec2(0, -96), Vec2(240, 80));
    for (int i = 0; i < 3; ++i) {
        engine::Image* s = uiImage("Star" + std::to_string(i + 1), row->transform(),
                                   Vec2(static_cast<float>(i - 1) * 66.0f, i == 1 ? 12.0f : 0.0f),
                                   Vec2(62, 62), "star", c);
        // Hides the stars one by one while the row itself stays active, so they can be shown
        // singly. Deactivating the row instead would keep every star hidden whatever its own
        // state.
        s->gameObject().setActive(!hidden);
    }
    return row;
}

// One level button: the body (collider and tap) whose child 0, the cap, moves when pressed; the
// number on the cap; the base and the completed rim; and a canvas facing the camera with the
// stars, the lock and the purchase control.
game::LevelButton* levelButton(int index, Transform& parent, Vec3 at, const Meshes& meshes,
                               const Quat& view, const MenuDesc& d) {
    std::string k = std::to_string(index + 1);
    GameObject* body = GameObject::create("ChallengeButton" + k, &parent);
    body->transform().setLocalPosition(at);
    auto* box = body->addComponent<engine::BoxCollider>();
    // Spans y from -0.1 to 0.7, round the base and the cap. At the default spacing of 2.1 the 1.6
    // depth leaves 0.5 between neighbouring boxes along z.
    box->size = Vec3(1.6f, 0.8f, 1.6f);
    box->center = Vec3(0, 0.3f, 0);
    auto* b = body->addComponent<game::LevelButton>();

    // Must stay the first child created under the body, since the press moves child 0. Its
    // underside is at 0.42 - 0.24 = 0.18, just inside the base, whose top is at 0.2, so no gap
    // shows between them.
    GameObject* cap =
        disc("Cap", body->transform(), meshes, Vec3(0, 0.42f, 0), 0.62f, 0.24f, d.locked);
    b->ButtonRenderer = cap->getComponent<engine::MeshRenderer>();
    // Counter the cap's squash so the number keeps its shape.
    GameObject* numberHolder = GameObject::create("NumberHolder", &cap->transform());
    // These are the inverses of the cap's scale and must change with its radius and height. They
    // also bring the holder back to world units, which the label's lift relies on.
    numberHolder->transform().setLocalScale(Vec3(1 / 0.62f, 1 / 0.24f, 1 / 0.62f));
    b->lvlText =
        worldLabel("Number", numberHolder->transform(), view, Vec3(0, 0.1f, 0), 0.62f, k, kInk);
    disc("Base", body->transform(), meshes, Vec3(0, 0.2f, 0), 0.76f, 0.22f, kDark);
    // Wider than the base (0.9 against 0.76) and lower, so when shown it appears as a ring around
    // it.
    GameObject* rim =
        disc("CompletedMark", body->transform(), meshes, Vec3(0, 0.06f, 0), 0.9f, 0.1f, kGold);
    rim->setActive(false);
    b->completedMark = rim;

    GameObject* holder = GameObject::create("Label" + k, &body->transform());
    faceCamera(*holder, view, Vec3(0, 0.45f, 0));
    // Scaling after the placement leaves the lift alone, because the holder's position is in the
    // body's units. The 320 by 300 canvas comes out 3.2 by 3 world units.
    holder->transform().setLocalScale(Vec3(kCanvasScale, kCanvasScale, kCanvasScale));
    auto* canvas = holder->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::WorldSpace;
    holder->addComponent<engine::RectTransform>()->setSizeDelta(Vec2(320, 300));
    Transform& c = holder->transform();

    // The places are switched as a whole row, unlike the gold stars below, whose row stays active
    // while each star is off. Both rows use the same layout, so a gold star lands exactly on its
    // place.
    b->starPlaces = starRow("StarPlaces", c, Color(0.0f, 0.0f, 0.0f, 0.35f), false);
    b->starPlaces->setActive(false);
    b->starsParent = &starRow("Stars", c, kGold, true)->transform();
    engine::Image* lock =
        uiImage("Lock", c, Vec2(52, 40), Vec2(54, 54), "lock", Color(1, 1, 1, 0.9f));
    b->lockIcon = &lock->gameObject();

    // The offer: the purchase control, and beside it the price bar an advert purchase shows.
    GameObject* offer = uiNode("Purchase" + k, c, Vec2(0, -66), Vec2(320, 90));
    engine::Image* face = uiImage("PurchaseButton" + k, offer->transform(), Vec2(-50, 0),
                                  Vec2(190, 80), "button", d.purchase, false);
    uiText("PriceText", face->transform(), Vec2(22, 3), Vec2(130, 70), 44, "0");
    uiImage("PriceIcon", face->transform(), Vec2(-62, 3), Vec2(48, 48), "diamond", kDiamond);
    // The face must receive raycasts for the button on it to be clicked; its text and icon stay
    // out of the way.
    face->raycastTarget = true;
    auto* purchase = face->gameObject().addComponent<engine::Button>();
    purchase->targetGraphic = face;
    // The listener keeps a Ref and tests it on each click, so a click does nothing once the level
    // button is gone.
    engine::Ref<game::LevelButton> ref(b);
    purchase->onClick.addListener([ref] {
        if (ref) {
            ref->purchaseLevel();
        }
    });
    b->purchaseButton = purchase;
    // Its left edge, 105 - 60 = 45, meets the right edge of the purchase face, -50 + 95 = 45.
    engine::Image* bar = uiImage("PriceBar" + k, offer->transform(), Vec2(105, 0), Vec2(120, 56),
                                 "barFill", Color(0.05f, 0.07f, 0.12f, 0.8f), false);
    uiText("PriceBarText", bar->transform(), Vec2(14, 0), Vec2(90, 56), 34, "0");
    uiImage("PriceBarIcon", bar->transform(), Vec2(-38, 0), Vec2(36, 36), "diamond", kDiamond);
    bar->gameObject().setActive(false);
    b->DeActivatedButton = &bar->gameObject();
    // The offer starts hidden and the lock visible, so with the cap in the locked colour a new
    // button looks locked until its state is applied.
    offer->setActive(false);
    return b;
}

}  // namespace

float MenuMap::buttonX(int index) {
    // Each step turns 72 degrees, so the sway repeats every five levels: about 0, 1.71, 1.06,
    // -1.06, -1.71, then 0 again. The index runs across the whole map, so the path carries on from
    // one ground to the next.
    return kSway * std::sin(static_cast<float>(index) * engine::MathUtil::kPi * 0.4f);
}

// Needs buttonsPerGround of at least 1 and at least one entry in grounds, as both counts are used
// as divisors.
void MenuMap::build(const MenuDesc& d, const MenuScreen::Parts&) {
    Meshes meshes;
    const Quat view = Quat::fromEuler(kTilt, 0, 0);

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainTag);
    cam->transform().setRotation(view);
    auto* camera = cam->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->nearClip = 0.3f;
    camera->farClip = 200.0f;
    camera->clearColor = d.water;
    auto* scroller = cam->addComponent<game::ChallengeMapScroller>();
    scroller->camera = camera;
    scroller->mapHalfWidth = kIslandHalfWidth + 0.5f;

    GameObject* mapObj = GameObject::create("ChallengeMap");
    auto* map = mapObj->addComponent<game::MainMenuGroundManager>();
    map->activeMat.name = "Unlocked";
    map->activeMat.color = d.unlocked;
    map->purchaseSprite = "button";
    map->rewardedSprite = "button";
    map->purchaseColor = d.purchase;
    map->rewardedColor = d.rewarded;
    map->purchaseIcon = "diamond";
    map->rewardedIcon = "adBadge";

    const int per = d.buttonsPerGround;
    // Rounds up, so 12 levels at 5 per ground make (12 + 4) / 5 = 3 grounds, the last with 2
    // buttons. With no levels there is still one bare ground.
    const int groundCount = std::max(1, (d.challengeCount + per - 1) / per);
    const float pad = 1.7f;
    float z = 0.0f;
    float firstZ = 0.0f, lastZ = 0.0f;
    for (int g = 0; g < groundCount; ++g) {
        const MenuGroundDesc& look = d.grounds[static_cast<size_t>(g) % d.grounds.size()];
        int first = g * per;
        int count = std::min(per, d.challengeCount - first);
        // The spacing between buttons plus a margin at both ends: five buttons at 2.1 give 8.4 +
        // 3.4 = 11.8. The max keeps an empty ground at 3.4 instead of shrinking it.
        float length = static_cast<float>(std::max(count - 1, 0)) * d.buttonSpacing + pad * 2;
        GameObject* ground =
            GameObject::create("Ground" + std::to_string(g + 1), &mapObj->transform());
        // The ground's origin is its middle, while z marks its near edge, so local z runs from
        // -length / 2 to length / 2.
        ground->transform().setLocalPosition(Vec3(0, 0, z + length * 0.5f));
        auto* mg = ground->addComponent<game::MainMenuGround>();
        GameObject* land = GameObject::create("Island", &ground->transform());
        land->transform().setLocalScale(Vec3(kIslandHalfWidth, 0.12f, length * 0.5f));
        solid(*land, meshes.island, look.color);
        GameObject* cliff = GameObject::create("Cliff", &ground->transform());
        // Its top at -0.1 lies just above the island's underside at -0.12, so the two join. Being
        // slightly larger and shifted towards negative z, it shows about 0.18 of rim at the near
        // edge and only 0.02 at the far one.
        cliff->transform().setLocalPosition(Vec3(0, -0.1f, -0.08f));
        cliff->transform().setLocalScale(
            Vec3(kIslandHalfWidth + 0.08f, 0.7f, length * 0.5f + 0.1f));
        solid(*cliff, meshes.island, look.rim);
        worldLabel("GroundName", ground->transform(), view,
                   Vec3(-kIslandHalfWidth + 1.3f, 0.05f, -length * 0.5f + 0.55f), 0.42f, look.name,
                   Color(1, 1, 1, 0.85f));

        GameObject* buttons = GameObject::create("Buttons", &ground->transform());
        // Holds nothing but the level buttons, in level order; the stones go under a separate
        // parent so they do not mix with them.
        mg->ButtonsParent = &buttons->transform();
        GameObject* path = GameObject::create("Path", &ground->transform());
        for (int i = 0; i < count; ++i) {
            int index = first + i;
            float lz = -length * 0.5f + pad + static_cast<float>(i) * d.buttonSpacing;
            Vec3 at(buttonX(index), 0, lz);
            levelButton(index, buttons->transform(), at, meshes, view, d);
            // Equals z + pad + i * spacing, so the first button of the map is at 1.7. It is a
            // world position only while the map object stays at the origin.
            float worldZ = z + length * 0.5f + lz;
            if (index == 0) {
                firstZ = worldZ;
            }
            lastZ = worldZ;
            if (i + 1 < count) {
                // Stepping stones to the next level on this ground.
                Vec3 next(buttonX(index + 1), 0, lz + d.buttonSpacing);
                // Stones at a quarter, half and three quarters of the way, leaving both ends to
                // the buttons.
                for (int s = 1; s <= 3; ++s) {
                    float t = static_cast<float>(s) / 4.0f;
                    disc("Stone", path->transform(), meshes,
                         at + (next - at) * t + Vec3(0, 0.05f, 0), 0.16f, 0.05f,
                         Color(0.97f, 0.93f, 0.82f));
                }
            }
        }
        z += length + d.groundGap;
        if (g + 1 < groundCount) {
            // A bridge over the water to the next ground.
            GameObject* bridge = GameObject::create("Bridge", &ground->transform());
            // Centred in the gap, at half the last button's x to lean towards the path. The scale
            // is a half length, so the extra 0.6 laps the bridge onto both grounds.
            bridge->transform().setLocalPosition(Vec3(buttonX(first + count - 1) * 0.5f, -0.05f,
                                                      length * 0.5f + d.groundGap * 0.5f));
            bridge->transform().setLocalScale(Vec3(0.55f, 0.08f, d.groundGap * 0.5f + 0.6f));
            solid(*bridge, meshes.island, Color(0.55f, 0.38f, 0.22f));
        }
    }
    // Set after the loop because the last button's position is only known then. With one ground of
    // five at default spacing the buttons run from 1.7 to 10.1, giving limits of -1.5 and 12.1.
    scroller->mapStart = firstZ - 3.2f;
    scroller->mapEnd = lastZ + 2.0f;
}

}  // namespace scenes
