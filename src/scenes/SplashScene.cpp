#include "scenes/SplashScene.h"

#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/AnalyticsInit.h"
#include "game/boot/AppEventsInit.h"
#include "game/boot/SplashScene.h"
#include "scenes/SceneCatalog.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kBackground{0.15f, 0.19f, 0.28f};
const Color kInk{0.98f, 0.97f, 0.93f};
const Color kMutedInk{0.70f, 0.76f, 0.88f};
const Color kWell{0.09f, 0.11f, 0.17f};
const Color kBevel{0.86f, 0.87f, 0.89f};
const Color kGold{1.0f, 0.80f, 0.22f};

// One slot of the title card's board: its colour, where it sits, and the number of the piece
// lying in it (0: the free slot).
struct LogoSlot {
    Color color;
    Vec2 at;
    int piece;
};

constexpr float kSlot = 150.0f;
constexpr float kStep = kSlot + 8.0f;

// A UI rectangle centred at `at` in its parent, showing a sprite (none: a plain rectangle).
Image* box(const std::string& name, Transform& parent, Vec2 at, Vec2 size,
           const std::string& sprite, const Color& color) {
    GameObject* o = GameObject::create(name, &parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    auto* img = o->addComponent<Image>();
    img->sprite = sprite;
    img->setColor(color);
    img->raycastTarget = false;
    return img;
}

engine::Text* words(const std::string& name, Transform& parent, Vec2 at, Vec2 size, float font,
                    const std::string& text, const Color& color) {
    GameObject* o = GameObject::create(name, &parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    auto* t = o->addComponent<engine::Text>();
    t->fontSize = font;
    t->bold = true;
    t->setColor(color);
    t->raycastTarget = false;
    t->setText(text);
    return t;
}

// A piece as the level draws its cubes: a light bevel round a face of its colour, numbered.
Image* piece(const std::string& name, Transform& parent, Vec2 at, const Color& color, int number) {
    Image* bevel = box(name, parent, at, Vec2(kSlot * 0.74f, kSlot * 0.74f), "panel", kBevel);
    Image* face = box(name + "Face", bevel->transform(), Vec2(0, 0),
                      Vec2(kSlot * 0.56f, kSlot * 0.56f), "panel", color);
    Color ink = color.r + color.g > 1.6f ? kWell : kInk;
    words(name + "Number", face->transform(), Vec2(0, 2), Vec2(kSlot * 0.56f, kSlot * 0.56f),
          kSlot * 0.36f, std::to_string(number), ink);
    return bevel;
}

// The little pyramid: every slot holds its own colour but the top one, whose piece hovers
// above it on its way in.
void buildLogo(Transform& parent) {
    const Color red{0.90f, 0.22f, 0.21f}, blue{0.16f, 0.38f, 0.88f}, yellow{0.98f, 0.83f, 0.16f},
        green{0.18f, 0.66f, 0.33f}, purple{0.55f, 0.30f, 0.82f}, orange{1.0f, 0.55f, 0.16f};
    const LogoSlot slots[] = {
        {red, Vec2(-kStep, -kStep), 1},     {blue, Vec2(0, -kStep), 2},
        {yellow, Vec2(kStep, -kStep), 3},   {green, Vec2(-kStep * 0.5f, 0), 4},
        {purple, Vec2(kStep * 0.5f, 0), 5}, {orange, Vec2(0, kStep), 0},
    };
    int i = 0;
    for (const LogoSlot& s : slots) {
        std::string name = "LogoSlot" + std::to_string(++i);
        Image* frame = box(name, parent, s.at, Vec2(kSlot, kSlot), "panel", s.color);
        box(name + "Well", frame->transform(), Vec2(0, 0), Vec2(kSlot * 0.80f, kSlot * 0.80f),
            "panel", kWell);
        if (s.piece > 0) {
            piece(name + "Piece", frame->transform(), Vec2(0, 0), s.color, s.piece);
        }
    }
    // The last piece bobs over the free slot, turned a little, as if the finger just let go.
    GameObject* hover = GameObject::create("LogoHover", &parent);
    hover->addComponent<engine::RectTransform>()->setSizeDelta(Vec2(kSlot, kSlot));
    Vec3 rest(kStep * 0.6f, kStep * 1.5f, 0);
    hover->transform().setLocalPosition(rest);
    hover->transform().setLocalEulerAngles(Vec3(0, 0, -14));
    box("LogoHoverShadow", hover->transform(), Vec2(10, -12), Vec2(kSlot * 0.74f, kSlot * 0.74f),
        "panel", Color(0, 0, 0, 0.28f));
    piece("LogoHoverPiece", hover->transform(), Vec2(0, 0), orange, 6);
    auto* anim = hover->addComponent<engine::Animator>();
    anim->useUnscaledTime = true;
    engine::AnimClip bob("Bob", true);
    bob.add(engine::AnimClip::Property::LocalPosition,
            {{0.0f, rest}, {0.6f, rest + Vec3(0, 14, 0)}, {1.2f, rest}});
    anim->addState("Bob", std::move(bob));
}

}  // namespace

void SplashScene::build(engine::Scene&) {
    engine::Engine::DeferCreation batch;

    // The services start first, so whatever the splash does next is already reported.
    GameObject* services = GameObject::create("Services");
    services->addComponent<game::AnalyticsInit>();
    services->addComponent<game::AppEventsInit>();

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainTag);
    cam->addComponent<engine::Camera>()->clearColor = kBackground;

    GameObject* canvasObject = GameObject::create("SplashCanvas");
    auto* canvas = canvasObject->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    Transform& root = canvasObject->transform();

    // A soft light behind the board, and the card's contents centred on the screen; the whole
    // card stays inside 1000 canvas units of height, so it fits a landscape screen too.
    const Vec2 logoAt(0, 130);
    // Rings of faint light, widest first, fade out smoothly instead of ending in one edge.
    for (int ring = 0; ring < 5; ++ring) {
        float size = 1040.0f - 150.0f * static_cast<float>(ring);
        box("Glow" + std::to_string(ring + 1), root, logoAt, Vec2(size, size), "circle",
            Color(0.32f, 0.58f, 0.96f, 0.035f));
    }
    GameObject* logo = GameObject::create("Logo", &root);
    auto* logoRect = logo->addComponent<engine::RectTransform>();
    logoRect->setSizeDelta(Vec2(3 * kStep, 3 * kStep));
    logoRect->setAnchoredPosition(logoAt);
    buildLogo(logo->transform());

    words("Title", root, Vec2(0, -212), Vec2(1000, 180), 150, "Slot Sort", kInk);
    words("Tagline", root, Vec2(0, -324), Vec2(1000, 70), 46, "Every piece in its place",
          kMutedInk);

    Image* track = box("LoadingTrack", root, Vec2(0, -450), Vec2(520, 26), "barFill",
                       Color(0.05f, 0.07f, 0.12f, 0.6f));
    Image* fill =
        box("LoadingFill", track->transform(), Vec2(0, 0), Vec2(520, 26), "barFill", kGold);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->setFillAmount(0.0f);

    auto* timer = GameObject::create("SplashScene")->addComponent<game::SplashScene>();
    timer->nextScene = SceneCatalog::kMainMenu;
    timer->fallbackScene = SceneCatalog::kNormalLevel;
    timer->progressBar = fill;
}

}  // namespace scenes
