#include "scenes/GameScreen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Backplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeepClear.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "game/interaction/ComboBarController.h"
#include "game/level/GameManager.h"
#include "game/screen/BannerRoom.h"
#include "game/screen/CountdownWarning.h"
#include "game/screen/MultiplierCursor.h"
#include "game/screen/SaveProblemNotice.h"
#include "game/screen/UIManager.h"
#include "scenes/SettingsDrawer.h"
#include "scenes/UiKit.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAlign;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kInk{0.98f, 0.97f, 0.93f};
const Color kShade{0.09f, 0.11f, 0.17f, 0.55f};
const Color kGold{1.0f, 0.80f, 0.22f};
const Color kCard{0.13f, 0.17f, 0.28f};
const Color kCardRim{0.27f, 0.32f, 0.46f};
const Color kGreen{0.30f, 0.78f, 0.42f};
const Color kBlue{0.32f, 0.58f, 0.96f};
const Color kDiamond{0.45f, 0.85f, 1.0f};
const Color kRoundButton{0.20f, 0.25f, 0.38f, 0.92f};

const Vec2 kTop{0.5f, 1.0f};
const Vec2 kMid{0.5f, 0.5f};
const Vec2 kTopLeft{0.0f, 1.0f};

RectTransform& place(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    return UiKit::place(o, anchor, pivot, at, size);
}

GameObject* node(const std::string& name, Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 at,
                 Vec2 size) {
    return UiKit::node(name, parent, anchor, pivot, at, size);
}

// A node covering its parent exactly.
GameObject* fullNode(const std::string& name, Transform& parent) {
    GameObject* o = GameObject::create(name, &parent);
    o->addComponent<RectTransform>()->stretchToParent();
    return o;
}

Text* label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 at, Vec2 size, float font,
            const std::string& text, TextAlign align = TextAlign::MiddleCenter,
            const Color& color = kInk) {
    return UiKit::label(name, parent, anchor, at, size, font, text, color, align);
}

Image* image(const std::string& name, Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
             const std::string& sprite, const Color& color) {
    // Pictures keep their shape; bars, panels and button faces stretch to their rectangles.
    bool keepAspect =
        !sprite.empty() && sprite != "barFill" && sprite != "panel" && sprite != "button";
    return UiKit::image(name, parent, anchor, at, size, sprite, color, keepAspect);
}

engine::Button* makeButton(Image& face, std::function<void()> fn) {
    return UiKit::makeButton(face, std::move(fn));
}

// A wide rounded button with a caption, and an optional icon before it; the two are centred
// together on the face.
Image* wideButton(const std::string& name, Transform& parent, Vec2 at, Vec2 size,
                  const Color& color, const std::string& caption, const std::string& icon,
                  std::function<void()> fn) {
    Image* face = image(name, parent, kMid, at, size, "button", color);
    float font = size.y * 0.36f;
    // Bold capitals of the screen's font run at about 0.7 of the font size each; the label box
    // is that wide, so a longer caption shrinks rather than runs into the icon.
    float textWidth = static_cast<float>(caption.size()) * font * 0.72f;
    float iconSize = icon.empty() ? 0.0f : size.y * 0.5f;
    float gap = icon.empty() ? 0.0f : size.y * 0.14f;
    float left = -(iconSize + gap + textWidth) * 0.5f;
    if (!icon.empty()) {
        image(name + "Icon", face->transform(), kMid, Vec2(left + iconSize * 0.5f, 4),
              Vec2(iconSize, iconSize), icon, Color::white());
    }
    label(name + "Label", face->transform(), kMid,
          Vec2(left + iconSize + gap + textWidth * 0.5f, 4), Vec2(textWidth + 16, size.y), font,
          caption);
    makeButton(*face, std::move(fn));
    return face;
}

// A round button holding a white icon.
Image* roundButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 at, float size,
                   const Color& color, const std::string& icon, std::function<void()> fn) {
    Image* face = image(name, parent, anchor, at, Vec2(size, size), "circle", color);
    image(name + "Icon", face->transform(), kMid, Vec2(0, 0), Vec2(size * 0.58f, size * 0.58f),
          icon, Color::white());
    makeButton(*face, std::move(fn));
    return face;
}

// Gently breathes an element in and out, on unscaled time so it keeps going whatever the game
// does with time.
void pulse(GameObject& o, float amount, float period) {
    auto* anim = o.addComponent<engine::Animator>();
    anim->useUnscaledTime = true;
    engine::AnimClip clip("Pulse", true);
    clip.add(engine::AnimClip::Property::LocalScale,
             {{0.0f, Vec3(1, 1, 1)},
              {period * 0.5f, Vec3(1 + amount, 1 + amount, 1)},
              {period, Vec3(1, 1, 1)}});
    anim->addState("Pulse", std::move(clip));
}

// Canvas units the end panels leave free above them for the round buttons and the balance, and
// below them for the advert notice.
constexpr float kPanelTopRoom = 200;
constexpr float kPanelBottomRoom = 220;

// A dimmed full-screen backdrop holding an opaque card and whatever goes with it, all laid out in
// `design` canvas units and shrunk to fit between the top row of buttons and the notice's room on
// short or landscape screens. The backdrop keeps taps off the board; the group fades it all in.
GameObject* endPanel(const std::string& name, Transform& root, const Color& accent,
                     GameObject*& card, GameObject*& content, Vec2 design, float cardHeight) {
    GameObject* panel = fullNode(name, root);
    panel->addComponent<engine::CanvasGroup>();
    auto* backdrop = panel->addComponent<Image>();
    backdrop->setColor(Color(0.03f, 0.04f, 0.08f, 0.72f));
    GameObject* room = fullNode(name + "Room", panel->transform());
    auto* roomRect = room->getComponent<RectTransform>();
    roomRect->setSizeDelta(Vec2(0, -(kPanelTopRoom + kPanelBottomRoom)));
    roomRect->setAnchoredPosition(Vec2(0, (kPanelBottomRoom - kPanelTopRoom) * 0.5f));
    content = node(name + "Content", room->transform(), kMid, kMid, Vec2(0, 0), design);
    content->addComponent<engine::ScaleToFit>()->margin = 0;
    Image* rim = image(name + "Card", content->transform(), kTop, Vec2(0, -cardHeight * 0.5f),
                       Vec2(880, cardHeight), "panel", kCardRim);
    Image* face = image("Face", rim->transform(), kMid, Vec2(0, 0), Vec2(860, cardHeight - 20),
                        "panel", kCard);
    image("Ribbon", face->transform(), kTop, Vec2(0, -90), Vec2(860, 180), "panel", accent);
    card = &face->gameObject();
    panel->setActive(false);
    return panel;
}

constexpr float kMultiplierHeight = 850;

// The reward multiplier: a needle swinging from a hub over a segmented arc scale whose tiles
// carry the marks x1 x2 x5 x2 x1, then the amount on offer and the claim button centred below.
GameObject* buildMultiplier(Transform& parent, Vec2 at) {
    GameObject* area = node("MultiplierArea", parent, kMid, kMid, at, Vec2(760, kMultiplierHeight));
    Transform& a = area->transform();
    GameObject* bar = node("MultiplierBar", a, kTop, kMid, Vec2(0, -310), Vec2(760, 620));
    // One opaque card under the scale, the offer and the button; it goes with the scale once the
    // reward is claimed.
    const float under = kMultiplierHeight - 620;
    image("MultiplierRim", bar->transform(), kMid, Vec2(0, -under * 0.5f),
          Vec2(760, kMultiplierHeight), "panel", kCardRim);
    image("MultiplierBack", bar->transform(), kMid, Vec2(0, -under * 0.5f),
          Vec2(740, kMultiplierHeight - 20), "panel", kCard);
    const Vec2 pivot(0, -240);
    const float radius = 490;
    // Each tile spans its zone of the needle's swing and its mark sits in the tile's middle.
    struct Zone {
        float from, to;
        const char* mark;
        Color color;
    };
    const Color kEnds(0.45f, 0.38f, 0.70f), kTwos(0.27f, 0.50f, 0.88f);
    const Zone zones[5] = {{22, 30, "x1", kEnds},
                           {8, 22, "x2", kTwos},
                           {-8, 8, "x5", Color(0.95f, 0.68f, 0.16f)},
                           {-22, -8, "x2", kTwos},
                           {-30, -22, "x1", kEnds}};
    std::vector<engine::Ref<Text>> texts;
    for (int i = 0; i < 5; ++i) {
        const Zone& z = zones[i];
        float mid = (z.from + z.to) * 0.5f;
        engine::Quat turn = engine::Quat::fromEuler(0, 0, mid);
        Vec3 p = turn * Vec3(0, radius, 0);
        float span = (z.to - z.from) * 3.14159265f / 180.0f * radius - 6;
        Image* tile = image(std::string("Tile") + std::to_string(i), bar->transform(), kMid,
                            Vec2(pivot.x + p.x, pivot.y + p.y), Vec2(span, 84), "barFill", z.color);
        tile->transform().setLocalRotation(turn);
        Text* t = label(std::string("Mark") + std::to_string(i), bar->transform(), kMid,
                        Vec2(pivot.x + p.x, pivot.y + p.y), Vec2(std::max(span, 110.0f), 90),
                        game::MultiplierCursor::kPlainSize, z.mark);
        texts.emplace_back(t);
    }
    GameObject* needleObj = node("MultiplierNeedle", bar->transform(), kMid, Vec2(0.5f, 0.0f),
                                 pivot, Vec2(16, radius - 60));
    auto* needle = needleObj->addComponent<Image>();
    needle->sprite = "white";
    needle->setColor(kInk);
    needle->raycastTarget = false;
    image("NeedleHub", bar->transform(), kMid, pivot, Vec2(56, 56), "circle", kInk);
    auto* cursor = needleObj->addComponent<game::MultiplierCursor>();
    cursor->texts = texts;
    cursor->bar = bar;

    engine::Ref<game::MultiplierCursor> mc(cursor);
    Image* claim = wideButton("ClaimButton", a, Vec2(0, 0), Vec2(360, 140),
                              Color(0.55f, 0.35f, 0.85f), "CLAIM", "adBadge", [mc] {
                                  if (mc) {
                                      mc->GetButton();
                                  }
                              });
    place(claim->gameObject(), Vec2(0.5f, 0.0f), kMid, Vec2(0, 95), Vec2(360, 140));
    // The amount on offer sits between the scale and the button, and goes with the button.
    GameObject* offer = node("Offer", claim->transform(), kTop, kMid, Vec2(0, 50), Vec2(320, 80));
    image("OfferIcon", offer->transform(), kMid, Vec2(-50, 0), Vec2(60, 60), "diamond", kDiamond);
    cursor->gemText = label("OfferText", offer->transform(), kMid, Vec2(50, 0), Vec2(140, 80), 54,
                            "0", TextAlign::MiddleLeft);
    cursor->button = &claim->gameObject();
    return area;
}

void buildWinPanel(Transform& root, game::UIManager& ui, game::GameManager& gm,
                   GameScreen::Parts& parts) {
    GameObject* card = nullptr;
    GameObject* content = nullptr;
    constexpr float kCardHeight = 1000;
    ui.winPanel = endPanel("WinPanel", root, Color(0.26f, 0.70f, 0.42f), card, content,
                           Vec2(880, kCardHeight + 24 + kMultiplierHeight), kCardHeight);
    Transform& c = card->transform();
    // Everything on the card hangs from its top edge, one row under the other.
    parts.winText =
        &label("WinTitle", c, kTop, Vec2(0, -90), Vec2(820, 120), 92, "Well done!")->gameObject();
    ui.winPanelCurrentText =
        label("WinLevelText", c, kTop, Vec2(0, -226), Vec2(700, 80), 60, "Level 1");

    // Child 0 holds the three empty places; children 1..3 are the stars the rating lights.
    GameObject* stars = node("Stars", c, kTop, kMid, Vec2(0, -365), Vec2(520, 170));
    GameObject* places =
        node("StarPlaces", stars->transform(), kMid, kMid, Vec2(0, 0), Vec2(520, 170));
    for (int i = 1; i <= 3; ++i) {
        Vec2 at(static_cast<float>(i - 2) * 160.0f, i == 2 ? 14.0f : -6.0f);
        image("Place" + std::to_string(i), places->transform(), kMid, at, Vec2(140, 140), "star",
              Color(0.0f, 0.0f, 0.0f, 0.35f));
    }
    for (int i = 1; i <= 3; ++i) {
        Vec2 at(static_cast<float>(i - 2) * 160.0f, i == 2 ? 14.0f : -6.0f);
        Image* s = image("Star" + std::to_string(i), stars->transform(), kMid, at, Vec2(140, 140),
                         "star", kGold);
        s->gameObject().setActive(false);
    }
    gm.stars = &stars->transform();

    Image* emoji =
        image("WinEmoji", c, kTop, Vec2(0, -560), Vec2(200, 200), "emojiHappy", Color::white());
    ui.winEmoji = emoji;
    ui.winSprites = {"emojiHappy", "emojiCool", "emojiWow"};
    parts.emoji = &emoji->gameObject();
    // The "new puzzle" picture takes the face's place when a new run of levels begins, and its
    // caption the title's, both centred on the card.
    Image* unlocked =
        image("UnlockedItem", c, kTop, Vec2(0, -560), Vec2(240, 240), "", Color::white());
    Text* caption = label("UnlockedCaption", unlocked->transform(), kMid, Vec2(0, 470),
                          Vec2(820, 110), 60, "New puzzle unlocked!");
    caption->rectTransform().setPivot(kMid);
    unlocked->gameObject().setActive(false);
    parts.unlockedItem = unlocked;

    GameObject* collected = node("Collected", c, kTop, kMid, Vec2(0, -730), Vec2(300, 84));
    image("CollectedBack", collected->transform(), kMid, Vec2(0, 0), Vec2(300, 84), "barFill",
          kShade);
    image("CollectedIcon", collected->transform(), Vec2(0, 0.5f), Vec2(56, 0), Vec2(70, 70),
          "diamond", kDiamond);
    ui.collectedDiamondTextOnWinPanel =
        label("CollectedDiamondText", collected->transform(), kMid, Vec2(36, 0), Vec2(190, 84), 52,
              "0", TextAlign::MiddleLeft);

    engine::Ref<game::UIManager> u(&ui);
    Image* next =
        wideButton("NextButton", c, Vec2(0, 0), Vec2(600, 150), kGreen, "NEXT", "play", [u] {
            if (u) {
                u->RestartTheScene();
            }
        });
    place(next->gameObject(), kTop, kMid, Vec2(0, -880), Vec2(600, 150));
    GameObject* multiplier =
        buildMultiplier(content->transform(), Vec2(0, -(kCardHeight + 24) * 0.5f));

    // Landscape: the card on the left and the multiplier beside it.
    auto* turn = ui.winPanel->addComponent<engine::OrientationLayout>();
    const float wide = 880 + 40 + 760;
    turn->addLandscape(*content->getComponent<RectTransform>(),
                       engine::OrientationLayout::at(kMid, kMid, Vec2(0, 0), Vec2(wide, 1000)));
    turn->addLandscape(
        *content->transform().find("WinPanelCard")->gameObject().getComponent<RectTransform>(),
        engine::OrientationLayout::at(Vec2(0, 0.5f), kMid, Vec2(440, 0), Vec2(880, kCardHeight)));
    turn->addLandscape(*multiplier->getComponent<RectTransform>(),
                       engine::OrientationLayout::at(Vec2(1, 0.5f), kMid, Vec2(-380, 0),
                                                     Vec2(760, kMultiplierHeight)));
}

void buildLosePanel(Transform& root, game::UIManager& ui, bool challenge) {
    GameObject* card = nullptr;
    GameObject* content = nullptr;
    constexpr float kCardHeight = 1000;
    ui.losePanel = endPanel("FailPanel", root, Color(0.85f, 0.30f, 0.30f), card, content,
                            Vec2(880, kCardHeight), kCardHeight);
    Transform& c = card->transform();
    label("FailTitle", c, kTop, Vec2(0, -90), Vec2(820, 120), 88,
          challenge ? "Time's up!" : "Out of moves");
    ui.failPanelCurrentText =
        label("FailLevelText", c, kTop, Vec2(0, -226), Vec2(700, 80), 60, "Level 1");
    image("FailEmoji", c, kTop, Vec2(0, -420), Vec2(230, 230), "emojiSad", Color::white());

    engine::Ref<game::UIManager> u(&ui);
    // The advert badge says what the extra moves cost.
    Image* revive =
        wideButton("ReviveButton", c, Vec2(0, 0), Vec2(600, 150), Color(0.58f, 0.36f, 0.92f),
                   challenge ? "+10 SECONDS" : "+10 MOVES", "adBadge", [u] {
                       if (u) {
                           u->ReviveGame();
                       }
                   });
    place(revive->gameObject(), kTop, kMid, Vec2(0, -650), Vec2(600, 150));
    Image* restart = wideButton("RestartButton", c, Vec2(0, 0), Vec2(600, 150), kBlue, "TRY AGAIN",
                                "restart", [u] {
                                    if (u) {
                                        u->RestartTheScene();
                                    }
                                });
    place(restart->gameObject(), kTop, kMid, Vec2(0, -850), Vec2(600, 150));
}

// The drawer under the gear: one row per toggle, unrolled downwards by its animator over a
// dimmed backdrop that keeps taps off the board while it is open; the gear stays in front to
// close it again.
void buildSettings(Transform& root, game::UIManager& ui) {
    engine::Ref<game::UIManager> u(&ui);
    auto call = [u](void (game::UIManager::*action)()) {
        return [u, action] {
            if (u) {
                (u.get()->*action)();
            }
        };
    };
    const std::vector<SettingsDrawer::Row> rows = {
        {"HapticButton", "Vibration", "vibrationOn", call(&game::UIManager::HapticButton), true},
        {"SoundButton", "Sound", "soundOn", call(&game::UIManager::SoundButton), true},
        {"ColorBlindButton", "Colour help", "", call(&game::UIManager::ColorBlindButton), true},
        {"PrivacyButton", "Privacy", "lock", call(&game::UIManager::PrivacyButton), false},
    };
    const float width = SettingsDrawer::kWidth;
    const float height = SettingsDrawer::height(rows.size());
    GameObject* drawer = node("SettingsArea", root, kTopLeft, Vec2(0.5f, 1.0f),
                              Vec2(SettingsDrawer::kLeft + width * 0.5f, -182),
                              Vec2(width, height));
    // Far larger than any screen, so it covers every shape from the drawer's corner; it unrolls
    // with the drawer.
    Image* dim = image("SettingsBackdrop", drawer->transform(), kTop, Vec2(0, 0),
                       Vec2(12000, 12000), "", Color(0.03f, 0.04f, 0.08f, 0.6f));
    dim->raycastTarget = true;
    image("SettingsRim", drawer->transform(), kMid, Vec2(0, 0), Vec2(width + 8, height + 8),
          "panel", kCardRim);
    image("SettingsBack", drawer->transform(), kMid, Vec2(0, 0), Vec2(width, height), "panel",
          Color(0.10f, 0.13f, 0.22f));
    std::vector<Image*> icons = SettingsDrawer::addRows(*drawer, rows);
    ui.colorBlindIcon = icons[2];
    SettingsDrawer::useIcons(ui, icons[0], icons[1]);
    ui.settingsAreaAnimator = &SettingsDrawer::animate(*drawer);
    ui.settingsArea = drawer;
    // Last, so the gear stays in front of the backdrop and closes the drawer again.
    roundButton("SettingsButton", root, kTopLeft, Vec2(100, -100), 130, kRoundButton, "gear", [u] {
        if (u) {
            u->SettingsButton();
        }
    });
}

// A challenge level says so at a glance: a gold frame with a star behind the caption (whose text
// stays the level loader's), a larger countdown, and a warning in its last seconds.
// The frame stands where the caption does on either screen shape: `captionLandscape` is the
// caption's landscape place.
void dressChallenge(Transform& root, game::UIManager& ui, game::GameManager& gm,
                    engine::OrientationLayout& turn,
                    const engine::OrientationLayout::Place& captionLandscape) {
    Text* caption = ui.currentLevelText.get();
    if (!caption) {
        return;
    }
    const Vec2 inset(40, 0);
    RectTransform& at = caption->rectTransform();
    Image* frame = image("ChallengeFrame", root, kTop, at.anchoredPosition(),
                         at.sizeDelta() - inset, "button", Color(0.95f, 0.66f, 0.12f));
    engine::OrientationLayout::Place landscape = captionLandscape;
    landscape.size = landscape.size - inset;
    turn.addLandscape(frame->rectTransform(), landscape);
    // A sticker on the frame's corner, clear of the caption's text.
    image("ChallengeBadge", frame->transform(), kTopLeft, Vec2(8, -6), Vec2(58, 58), "star",
          Color(1.0f, 0.97f, 0.85f));
    // Behind the caption: drawn first.
    frame->transform().setSiblingIndex(caption->transform().siblingIndex());
    if (gm.moveLeftText) {
        gm.moveLeftText->fontSize = 60;
    }
    auto* warning = root.gameObject().addComponent<game::CountdownWarning>();
    warning->text = gm.moveLeftText;
    warning->fill = gm.moveCountFill;
}

}  // namespace

GameScreen::Settings GameScreen::loadSettings() {
    const char* kFile = "GameScreen.json";
    nlohmann::json doc = engine::Resources::loadJson(kFile);
    engine::ContentReader r(engine::Resources::root() / kFile, doc);
    if (!doc.is_object()) {
        r.fail("an object");
    }
    Settings s;
    s.privacyPolicyUrl = r.get<std::string>("privacyPolicyUrl");
    return s;
}

GameScreen::Controllers GameScreen::createControllers(bool challenge) {
    Controllers c;
    GameObject* screen = GameObject::create("GameScreen");
    c.ui = screen->addComponent<game::UIManager>();
    auto* canvas = screen->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = 10;
    // Controls keep their size in a thumb's terms on every shape; tall screens and landscape
    // windows only gain room, which the board's framing takes.
    canvas->matchShorterSide = true;
    screen->addComponent<game::BannerRoom>();
    GameObject* gm = GameObject::create("GameManager");
    c.game = gm->addComponent<game::GameManager>();
    c.game->isChallengeLevel = challenge;
    return c;
}

// Later siblings draw in front and take taps first, so the order below is the stacking order:
// the start overlay lies under every control, the end panels over the level's information, and
// the balance, the flying diamonds, the settings and the notice over everything.
GameScreen::Parts GameScreen::build(const Controllers& c, const Settings& settings) {
    Parts parts;
    Transform& root = c.ui->transform();
    game::UIManager& ui = *c.ui;
    game::GameManager& gm = *c.game;
    engine::Ref<game::UIManager> u(&ui);
    ui.privacyPolicyUrl = settings.privacyPolicyUrl;

    Image* topBar = image("TopBar", root, kTop, Vec2(0, -170), Vec2(1080, 340), "",
                          Color(0.05f, 0.07f, 0.12f, 0.35f));
    topBar->gameObject().addComponent<engine::KeepClear>();
    // Landscape windows put the level's information in a column on the left and give the board
    // the whole height; the portrait places are the ones made below.
    auto* turn = root.gameObject().addComponent<engine::OrientationLayout>();
    using engine::OrientationLayout;
    constexpr float kColumn = 700;
    const float mid = kColumn * 0.5f;
    turn->addLandscape(topBar->rectTransform(),
                       OrientationLayout::at(kTopLeft, kTopLeft, Vec2(0, 0), Vec2(kColumn, 470)));

    // The start overlay: the first tap anywhere on the board starts the level. The control is
    // the prompt, so a tap on its centre lands off the board; the clear area behind it takes
    // every other tap.
    GameObject* start =
        node("StartButton", root, Vec2(0.5f, 0), kMid, Vec2(0, 200), Vec2(560, 130));
    Image* area = image("StartArea", start->transform(), kMid, Vec2(0, 0), Vec2(6000, 6000), "",
                        Color::clear());
    area->raycastTarget = true;
    Image* prompt = image("StartPrompt", start->transform(), kMid, Vec2(0, 0), Vec2(560, 130),
                          "barFill", Color(0.05f, 0.07f, 0.12f, 0.72f));
    prompt->raycastTarget = true;
    image("StartHand", prompt->transform(), Vec2(0, 0.5f), Vec2(72, -6), Vec2(96, 96), "hand",
          Color::white());
    label("StartLabel", prompt->transform(), kMid, Vec2(40, 0), Vec2(420, 130), 56, "Tap to start");
    pulse(prompt->gameObject(), 0.07f, 1.4f);
    auto* startButton = start->addComponent<engine::Button>();
    startButton->targetGraphic = prompt;
    startButton->onClick.addListener([u] {
        if (u) {
            u->PlayArea();
        }
    });
    ui.mainMenu = start;
    turn->addLandscape(*start->getComponent<RectTransform>(),
                       OrientationLayout::at(Vec2(0, 0), kMid, Vec2(mid, 330), Vec2(560, 130)));

    ui.currentLevelText =
        label("LevelText", root, kTop, Vec2(0, -100), Vec2(440, 110), 76, "Level 1");
    const OrientationLayout::Place captionLandscape =
        OrientationLayout::at(kTopLeft, kMid, Vec2(mid, -235), Vec2(440, 100));
    turn->addLandscape(ui.currentLevelText->rectTransform(), captionLandscape);

    // What the level shows while it is played, hidden when an end panel opens.
    GameObject* progress = fullNode("LevelProgressArea", root);
    Transform& info = progress->transform();
    ui.levelProgressArea = progress;
    gm.moveLeftText = label("MoveLeftText", info, kTop, Vec2(0, -210), Vec2(1000, 64), 42,
                            gm.isChallengeLevel ? "00:00" : "");
    Image* bar = image("MoveBar", info, kTop, Vec2(0, -284), Vec2(760, 46), "barFill", kShade);
    Image* fill = image("MoveFill", bar->transform(), kMid, Vec2(0, 0), Vec2(748, 36), "barFill",
                        Color(0.36f, 0.85f, 0.45f));
    fill->rectTransform().setAnchors(Vec2(0, 0), Vec2(1, 1));
    fill->rectTransform().setSizeDelta(Vec2(-12, -10));
    turn->addLandscape(
        gm.moveLeftText->rectTransform(),
        OrientationLayout::at(kTopLeft, kMid, Vec2(mid, -350), Vec2(kColumn - 30, 64)));
    turn->addLandscape(bar->rectTransform(),
                       OrientationLayout::at(kTopLeft, kMid, Vec2(mid, -418), Vec2(460, 46)));
    fill->fillMethod = engine::FillMethod::Horizontal;
    gm.moveCountFill = fill;

    // A slim bar between the caption and the move count, filled by UpdateProgressBar.
    Image* track =
        image("LevelProgressBar", info, kTop, Vec2(0, -166), Vec2(360, 16), "barFill", kShade);
    Image* progressFill = image("LevelProgressFill", track->transform(), kMid, Vec2(0, 0),
                                Vec2(352, 10), "barFill", kGold);
    progressFill->fillMethod = engine::FillMethod::Horizontal;
    progressFill->setFillAmount(0);
    progressFill->rectTransform().setAnchors(Vec2(0, 0), Vec2(1, 1));
    progressFill->rectTransform().setSizeDelta(Vec2(-8, -6));
    ui.levelProgressBar = progressFill;
    turn->addLandscape(track->rectTransform(),
                       OrientationLayout::at(kTopLeft, kMid, Vec2(mid, -298), Vec2(360, 16)));

    // Hint button, bottom right: free hints left, or the advert badge once they are used.
    Image* hint = image("HintButton", info, Vec2(1, 0), Vec2(-130, 150), Vec2(170, 170), "circle",
                        Color(1.0f, 0.78f, 0.25f));
    makeButton(*hint, [g = engine::Ref<game::GameManager>(&gm)] {
        if (g) {
            g->GetHint();
        }
    });
    label("HintLabel", hint->transform(), kMid, Vec2(0, 0), Vec2(150, 150), 96, "?")
        ->setColor(Color(0.35f, 0.22f, 0.05f));
    // The count goes when the free hints are used up, and the advert badge takes its place.
    gm.hintLeftText =
        label("HintLeftText", hint->transform(), Vec2(1, 1), Vec2(-14, -14), Vec2(64, 64), 46, "1",
              TextAlign::MiddleCenter, Color(0.85f, 0.2f, 0.25f));
    Image* adIcon = image("HintAdIcon", hint->transform(), Vec2(0, 1), Vec2(20, -20), Vec2(72, 72),
                          "adBadge", Color::white());
    adIcon->gameObject().setActive(false);
    gm.hintAdIcon = &adIcon->gameObject();

    // Restart, bottom left, mirroring the hint button.
    roundButton("RestartLevelButton", info, Vec2(0, 0), Vec2(130, 150), 150, kRoundButton,
                "restart", [u] {
                    if (u) {
                        u->RestartTheScene();
                    }
                });

    // Combo meter in the bottom row between restart and hint, where the start prompt was: it
    // shows itself on the first combo move and drains away. Its track is an upright bar turned
    // on its side, so the fill and the star run from left to right.
    GameObject* combo = node("ComboBar", root, Vec2(0.5f, 0), kMid, Vec2(0, 165), Vec2(540, 170));
    combo->addComponent<engine::KeepClear>();
    auto* comboCtl = combo->addComponent<game::ComboBarController>();
    GameObject* track2 =
        node("ComboTrack", combo->transform(), kMid, kMid, Vec2(0, -35), Vec2(40, 520));
    track2->transform().setLocalRotation(engine::Quat::fromEuler(0, 0, -90));
    image("ComboBack", track2->transform(), kMid, Vec2(0, 0), Vec2(40, 520), "barFill", kShade);
    Image* comboFill =
        image("ComboFill", track2->transform(), kMid, Vec2(0, 0), Vec2(30, 508), "barFill", kGold);
    comboFill->fillMethod = engine::FillMethod::Vertical;
    comboFill->setFillAmount(0);
    Image* indicator = image("ComboIndicator", track2->transform(), kMid, Vec2(0, -250),
                             Vec2(76, 76), "star", kGold);
    Text* comboText =
        label("ComboText", combo->transform(), kMid, Vec2(0, 48), Vec2(400, 64), 44, "COMBO 1X");
    comboCtl->comboText = comboText;
    comboCtl->bar = comboFill;
    comboCtl->indicator = indicator;
    parts.comboArea = combo->getComponent<RectTransform>();
    turn->addLandscape(*parts.comboArea,
                       OrientationLayout::at(Vec2(0, 0), kMid, Vec2(mid, 520), Vec2(540, 170)));

    // The first-run hand: its fingertip is the point the builders move to the screen position.
    Image* hand =
        image("TutorHand", root, Vec2(0, 0), Vec2(0, 0), Vec2(190, 190), "hand", Color::white());
    hand->rectTransform().setPivot(Vec2(0.3f, 0.92f));
    hand->gameObject().setActive(false);
    parts.tutorHand = &hand->transform();

    buildWinPanel(root, ui, gm, parts);
    buildLosePanel(root, ui, gm.isChallengeLevel);

    // The balance stays in sight over the panels: the win panel's rewards fly to it.
    GameObject* diamonds =
        node("DiamondCounter", root, Vec2(1, 1), Vec2(1, 1), Vec2(-36, -52), Vec2(250, 86));
    image("DiamondBack", diamonds->transform(), kMid, Vec2(20, 0), Vec2(150, 70), "barFill",
          kShade);
    Image* diamondIcon = image("DiamondIcon", diamonds->transform(), Vec2(0, 0.5f), Vec2(43, 0),
                               Vec2(76, 76), "diamond", kDiamond);
    ui.totalDiamondText =
        label("TotalDiamondText", diamonds->transform(), kMid, Vec2(30, 0), Vec2(140, 80), 52, "0");
    ui.diamondBaseImage = &diamondIcon->rectTransform();

    // Rewards fly from where they were earned to the balance, one labelled diamond each.
    GameObject* flights = fullNode("GameMenu", root);
    ui.gameMenu = flights;
    Image* flying = image("FlyingDiamond", flights->transform(), kMid, Vec2(0, 0), Vec2(96, 96),
                          "diamond", kDiamond);
    label("Amount", flying->transform(), kMid, Vec2(0, -70), Vec2(200, 60), 46, "X1");
    flying->gameObject().setActive(false);
    ui.diamondTemplateInCanvas = &flying->gameObject();

    // Home exists only where there is a menu to go back to.
    if (engine::Engine::get().hasScene(1)) {
        bool challenge = gm.isChallengeLevel;
        roundButton("HomeButton", root, kTopLeft, Vec2(250, -100), 130, kRoundButton, "home",
                    [u, challenge] {
                        if (!u) {
                            return;
                        }
                        if (challenge) {
                            u->HomeButtonWithChallenge();
                        } else {
                            u->HomeButton();
                        }
                    });
    }
    buildSettings(root, ui);
    if (gm.isChallengeLevel) {
        dressChallenge(root, ui, gm, *turn, captionLandscape);
    }

    // The not-ready notice rises from just above the bottom row, on an opaque plate that fades
    // with it, so it reads over the board or a panel without mixing with what lies behind.
    GameObject* notice = node("NoticeAnchor", root, Vec2(0.5f, 0), kMid, Vec2(0, 60), Vec2(10, 10));
    Image* plate = image("AdNotReadyPlate", notice->transform(), kMid, Vec2(0, 0), Vec2(640, 96),
                         "barFill", Color(0.08f, 0.10f, 0.17f));
    Text* notReady = label("AdNotReady", notice->transform(), kMid, Vec2(0, 0), Vec2(640, 96), 46,
                           "Ad is not ready yet");
    notReady->setColor(kGold);
    plate->gameObject().addComponent<engine::Backplate>()->label = notReady;
    notReady->gameObject().setActive(false);
    gm.adnotready = &notReady->gameObject();
    turn->addLandscape(*notice->getComponent<RectTransform>(),
                       OrientationLayout::at(Vec2(0.5f, 0), kMid, Vec2(0, 60), Vec2(10, 10)));

    // Last, so it draws over everything when saving fails.
    game::SaveProblemNotice::create(root);

    UiKit::addSoundPlayer();
    return parts;
}

}  // namespace scenes
