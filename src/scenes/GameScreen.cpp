#include "scenes/GameScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/AudioManager.h"
#include "game/interaction/ComboBarController.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAlign;
using engine::Vec2;

namespace {

const Color kInk{0.98f, 0.97f, 0.93f};
const Color kShade{0.09f, 0.11f, 0.17f, 0.55f};
const Color kGold{1.0f, 0.80f, 0.22f};

// An element hung from an anchor point of its parent, its pivot placed at an offset from it.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) {
        rt = o.addComponent<RectTransform>();
    }
    rt->setAnchors(anchor, anchor);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    return *rt;
}

GameObject* node(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 pivot,
                 Vec2 at, Vec2 size) {
    GameObject* o = GameObject::create(name, &parent);
    place(*o, anchor, pivot, at, size);
    return o;
}

Text* label(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
            float font, const std::string& text, TextAlign align = TextAlign::MiddleCenter) {
    GameObject* o = GameObject::create(name, &parent);
    auto* t = o->addComponent<Text>();
    place(*o, anchor, Vec2(0.5f, 0.5f), at, size);
    t->fontSize = font;
    t->alignment = align;
    t->bold = true;
    t->setColor(kInk);
    t->raycastTarget = false;
    t->setText(text);
    return t;
}

Image* image(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
             const std::string& sprite, const Color& color) {
    GameObject* o = GameObject::create(name, &parent);
    auto* i = o->addComponent<Image>();
    place(*o, anchor, Vec2(0.5f, 0.5f), at, size);
    i->sprite = sprite;
    i->setColor(color);
    i->preserveAspect = !sprite.empty() && sprite != "barFill" && sprite != "panel";
    return i;
}

const Vec2 kTop{0.5f, 1.0f};
const Vec2 kMid{0.5f, 0.5f};

}  // namespace

GameScreen::Controllers GameScreen::createControllers(bool challenge) {
    Controllers c;
    GameObject* screen = GameObject::create("GameScreen");
    c.ui = screen->addComponent<game::UIManager>();
    auto* canvas = screen->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = 10;
    GameObject* gm = GameObject::create("GameManager");
    c.game = gm->addComponent<game::GameManager>();
    c.game->isChallengeLevel = challenge;
    return c;
}

GameScreen::Parts GameScreen::build(const Controllers& c) {
    Parts parts;
    engine::Transform& root = c.ui->transform();
    game::UIManager& ui = *c.ui;
    game::GameManager& gm = *c.game;

    // Top band: caption, balance, and the moves (or seconds) left with their bar.
    image("TopBand", root, kTop, Vec2(0, -200), Vec2(1080, 400), "",
          Color(0.05f, 0.07f, 0.12f, 0.35f))
        ->raycastTarget = false;
    ui.currentLevelText =
        label("LevelText", root, kTop, Vec2(0, -95), Vec2(640, 110), 78, "Level 1");
    GameObject* diamonds =
        node("DiamondCounter", root, Vec2(1, 1), Vec2(1, 1), Vec2(-36, -52), Vec2(250, 86));
    image("DiamondIcon", diamonds->transform(), Vec2(0, 0.5f), Vec2(43, 0), Vec2(76, 76), "diamond",
          Color(0.45f, 0.85f, 1.0f));
    image("DiamondBack", diamonds->transform(), kMid, Vec2(20, 0), Vec2(150, 70), "barFill", kShade)
        ->transform()
        .setSiblingIndex(0);
    ui.totalDiamondText =
        label("TotalDiamondText", diamonds->transform(), kMid, Vec2(30, 0), Vec2(140, 80), 52, "0");

    gm.moveLeftText = label("MoveLeftText", root, kTop, Vec2(0, -205), Vec2(1000, 64), 42,
                            gm.isChallengeLevel ? "00:00" : "");
    Image* bar = image("MoveBar", root, kTop, Vec2(0, -282), Vec2(760, 46), "barFill", kShade);
    Image* fill = image("MoveFill", bar->transform(), kMid, Vec2(0, 0), Vec2(748, 36), "barFill",
                        Color(0.36f, 0.85f, 0.45f));
    fill->fillMethod = engine::FillMethod::Horizontal;
    gm.moveCountFill = fill;

    // Hint button, bottom right: free hints left, or the advert badge once they are used.
    Image* hint = image("HintButton", root, Vec2(1, 0), Vec2(-130, 150), Vec2(170, 170), "circle",
                        Color(1.0f, 0.78f, 0.25f));
    label("HintLabel", hint->transform(), kMid, Vec2(0, 0), Vec2(150, 150), 96, "?")
        ->setColor(Color(0.35f, 0.22f, 0.05f));
    Image* badge = image("HintBadge", hint->transform(), Vec2(1, 1), Vec2(-20, -20), Vec2(64, 64),
                         "circle", Color(0.85f, 0.2f, 0.25f));
    gm.hintLeftText =
        label("HintLeftText", badge->transform(), kMid, Vec2(0, 0), Vec2(64, 64), 40, "1");
    Image* adIcon = image("HintAdIcon", hint->transform(), Vec2(0, 1), Vec2(20, -20), Vec2(72, 72),
                          "adBadge", Color::white());
    adIcon->gameObject().setActive(false);
    gm.hintAdIcon = &adIcon->gameObject();
    Text* notReady =
        label("AdNotReady", root, kMid, Vec2(0, -300), Vec2(900, 80), 44, "Ad is not ready yet");
    notReady->gameObject().setActive(false);
    gm.adnotready = &notReady->gameObject();

    // Combo bar on the left edge: it shows itself on the first combo move and drains away.
    GameObject* combo =
        node("ComboBar", root, Vec2(0, 0.5f), Vec2(0.5f, 0.5f), Vec2(80, 120), Vec2(56, 520));
    auto* comboCtl = combo->addComponent<game::ComboBarController>();
    image("ComboBack", combo->transform(), kMid, Vec2(0, 0), Vec2(56, 520), "barFill", kShade);
    Image* comboFill =
        image("ComboFill", combo->transform(), kMid, Vec2(0, 0), Vec2(44, 508), "barFill", kGold);
    comboFill->fillMethod = engine::FillMethod::Vertical;
    comboFill->setFillAmount(0);
    Image* indicator = image("ComboIndicator", combo->transform(), kMid, Vec2(0, -250),
                             Vec2(84, 84), "star", kGold);
    Text* comboText =
        label("ComboText", combo->transform(), kMid, Vec2(70, 310), Vec2(300, 70), 44, "COMBO 1X");
    comboCtl->comboText = comboText;
    comboCtl->bar = comboFill;
    comboCtl->indicator = indicator;

    // Panels the outcome opens; their buttons come with the outcome flow.
    auto panel = [&root](const std::string& name, const Color& tint) {
        Image* p = image(name, root, kMid, Vec2(0, 0), Vec2(900, 1100), "panel", tint);
        p->gameObject().setActive(false);
        return p;
    };
    Image* win = panel("WinPanel", Color(0.16f, 0.42f, 0.30f, 0.95f));
    parts.winText =
        &label("WinTitle", win->transform(), kMid, Vec2(0, 380), Vec2(800, 120), 90, "Well done!")
             ->gameObject();
    parts.emoji = &image("Emoji", win->transform(), kMid, Vec2(0, -200), Vec2(220, 220),
                         "emojiHappy", Color::white())
                       ->gameObject();
    // The "new puzzle" picture takes the emoji's place when the level type changes.
    parts.unlockedItem = image("UnlockedItem", win->transform(), kMid, Vec2(0, -200),
                               Vec2(260, 260), "", Color::white());
    parts.unlockedItem->gameObject().setActive(false);
    ui.winPanelCurrentText =
        label("WinLevelText", win->transform(), kMid, Vec2(0, 250), Vec2(700, 90), 64, "Level 1");
    GameObject* stars =
        node("Stars", win->transform(), kMid, Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(480, 170));
    image("StarSlots", stars->transform(), kMid, Vec2(0, 0), Vec2(480, 170), "", Color::clear())
        ->raycastTarget = false;
    for (int i = 1; i <= 3; ++i) {
        Image* s = image("Star" + std::to_string(i), stars->transform(), kMid,
                         Vec2(static_cast<float>(i - 2) * 150.0f, i == 2 ? 20.0f : 0.0f),
                         Vec2(140, 140), "star", kGold);
        s->gameObject().setActive(false);
    }
    gm.stars = &stars->transform();
    Image* fail = panel("FailPanel", Color(0.45f, 0.16f, 0.18f, 0.95f));
    label("FailTitle", fail->transform(), kMid, Vec2(0, 380), Vec2(800, 120), 90, "Out of moves");
    ui.failPanelCurrentText =
        label("FailLevelText", fail->transform(), kMid, Vec2(0, 250), Vec2(700, 90), 64, "Level 1");

    // The first-run hand: its fingertip is the point the builders move to the screen position.
    Image* hand =
        image("TutorHand", root, Vec2(0, 0), Vec2(0, 0), Vec2(190, 190), "hand", Color::white());
    hand->raycastTarget = false;
    hand->rectTransform().pivot = Vec2(0.3f, 0.92f);
    hand->gameObject().setActive(false);

    GameObject* audio = GameObject::create("AudioManager");
    auto* source = audio->addComponent<engine::AudioSource>();
    (void)source;
    auto* sounds = audio->addComponent<game::AudioManager>();
    auto& clips = engine::Engine::get().module<engine::ClipLibrary>();
    sounds->clips = {clips.get("pop"), clips.get("drop")};
    parts.tutorHand = &hand->transform();
    return parts;
}

}  // namespace scenes
