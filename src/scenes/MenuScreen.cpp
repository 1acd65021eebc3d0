/*
 * Builds the menu as one overlay canvas whose root object also carries the controller. The
 * builders hang their pieces under that root, bind presses to controller operations and store in
 * the controller's fields the objects it needs later, so the controller is the state they share.
 * Positions are canvas units measured from an anchor on the parent, and several groups are spaced
 * around each other, so moving one means checking its neighbours. The order of the builder calls
 * decides what covers what.
 */
#include "scenes/MenuScreen.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuUIManager.h"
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
using game::MainMenuUIManager;

namespace {

const Color kInk{0.98f, 0.97f, 0.93f};
const Color kDim{0.72f, 0.76f, 0.86f};
// The fourth channel is opacity: 0.55 darkens what lies behind without hiding it.
const Color kShade{0.05f, 0.07f, 0.12f, 0.55f};
const Color kGold{1.0f, 0.80f, 0.22f};
const Color kDiamond{0.45f, 0.85f, 1.0f};
const Color kRound{0.20f, 0.25f, 0.38f, 0.92f};
const Color kTabPlain{0.16f, 0.20f, 0.32f, 1.0f};
const Color kTabSelected{0.32f, 0.58f, 0.96f, 1.0f};

// Anchors are fractions of the parent with y growing upwards, so offsets from kTop are negative to
// go down and those from kBottom positive to go up.
const Vec2 kMid{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};

// An element hung from one anchor point of its parent, its centre at an offset from it.
GameObject* at(const std::string& name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    return UiKit::node(name, parent, anchor, kMid, offset, size);
}

Text* text(const std::string& name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size,
           float font, const std::string& s, const Color& color = kInk,
           TextAlign align = TextAlign::MiddleCenter) {
    return UiKit::label(name, parent, anchor, offset, size, font, s, color, align);
}

// Decoration unless it becomes a control's face.
Image* picture(const std::string& name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size,
               const std::string& sprite, const Color& color, bool keepAspect = false) {
    return UiKit::image(name, parent, anchor, offset, size, sprite, color, keepAspect);
}

engine::Button* control(Image& face, std::function<void()> fn) {
    return UiKit::makeButton(face, std::move(fn));
}

// A control that calls an operation of the menu's controller while it lives.
std::function<void()> calls(MainMenuUIManager& ui, void (MainMenuUIManager::*op)()) {
    // The Ref is tested at each press, so a press that arrives after the controller is gone does
    // nothing.
    engine::Ref<MainMenuUIManager> u(&ui);
    return [u, op] {
        if (u) {
            (u.get()->*op)();
        }
    };
}

void buildHomePage(Transform& root, MainMenuUIManager& ui, const MenuDesc& d) {
    // Opaque: the map lies behind the home page and takes no taps while it shows.
    GameObject* panel = GameObject::create("HomePanel", &root);
    panel->addComponent<RectTransform>()->stretchToParent();
    auto* back = panel->addComponent<Image>();
    back->setColor(Color(0.10f, 0.13f, 0.22f));
    Transform& p = panel->transform();

    // A row of the game's colours above the title, like slots waiting for their pieces. The
    // block keeps clear of the top band's 200 units, as on a short landscape window.
    const Color row[5] = {Color(0.95f, 0.33f, 0.33f), Color(1.0f, 0.72f, 0.2f),
                          Color(0.35f, 0.8f, 0.45f), Color(0.32f, 0.6f, 0.98f),
                          Color(0.7f, 0.42f, 0.95f)};
    // Centres run -280, -140, 0, 140, 280, leaving 48 units between the 92-unit circles. Their top
    // edge is at -320 + 46 = -274, 74 units below the top band.
    for (int i = 0; i < 5; ++i) {
        picture("Dot" + std::to_string(i), p, kTop, Vec2(-280.0f + 140.0f * i, -320), Vec2(92, 92),
                "circle", row[i], true);
    }
    text("Title", p, kTop, Vec2(0, -450), Vec2(1000, 150), 132, d.title, kInk);
    text("Subtitle", p, kTop, Vec2(0, -550), Vec2(1000, 70), 44, d.subtitle, kDim);

    // Hung from the bottom to keep its distance from the tabs at any screen height: its lower edge
    // is at 340 - 90 = 250, 40 units above the 210-unit tab bar.
    Image* play = picture("PlayButton", p, kBottom, Vec2(0, 340), Vec2(600, 180), "button",
                          Color(0.30f, 0.78f, 0.42f));
    picture("PlayIcon", play->transform(), kMid, Vec2(-150, 6), Vec2(96, 96), "play",
            Color::white(), true);
    text("PlayLabel", play->transform(), kMid, Vec2(40, 6), Vec2(320, 150), 84, d.play);
    control(*play, calls(ui, &MainMenuUIManager::PlayButton));
    ui.panel = panel;
}

void buildLevelBar(Transform& root, MainMenuUIManager& ui, const MenuDesc& d) {
    // A child of the root, not of HomePanel, so switching the panel off does not take the bar with
    // it; the controller gets a handle to each.
    GameObject* bar = at("LevelBar", root, kMid, Vec2(0, 20), Vec2(640, 260));
    Transform& b = bar->transform();
    picture("LevelCard", b, kMid, Vec2(0, 0), Vec2(640, 260), "panel", Color(0.16f, 0.20f, 0.33f));
    text("LevelCaption", b, kMid, Vec2(0, 70), Vec2(600, 70), 50, d.levelCaption, kDim);
    ui.LevelText = text("LevelText", b, kMid, Vec2(0, -8), Vec2(600, 110), 104, "1", kInk);
    Image* track = picture("LevelBarBack", b, kMid, Vec2(0, -90), Vec2(520, 40), "barFill", kShade);
    // Six units smaller than the track on each side, so a dark rim stays visible round the gold.
    Image* fill = picture("LevelBarFG", track->transform(), kMid, Vec2(0, 0), Vec2(508, 28),
                          "barFill", kGold);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->setFillAmount(0);
    ui.LevelBarFG = fill;
    ui.LevelBar = bar;
}

// A band behind the gear and the balance, so the map scrolling under them never shows through and
// a level button under the band cannot be pressed through it.
void buildTopBand(Transform& root) {
    GameObject* band = GameObject::create("TopBand", &root);
    auto* rt = band->addComponent<RectTransform>();
    // The anchors are the parent's two top corners, so a size delta of 0 means the full width and
    // 200 is the height. With the pivot on the top edge, position 0 keeps the band flush at any
    // screen size.
    rt->setAnchors(Vec2(0, 1), Vec2(1, 1));
    rt->setPivot(Vec2(0.5f, 1.0f));
    rt->setSizeDelta(Vec2(0, 200));
    rt->setAnchoredPosition(Vec2(0, 0));
    band->addComponent<Image>()->setColor(Color(0.07f, 0.09f, 0.16f));
}

void buildBalance(Transform& root, MainMenuUIManager& ui) {
    // The right edge ends 170 - 130 = 40 units from the screen's, and the centre at -100 is the
    // middle of the 200-unit band.
    GameObject* box = at("Balance", root, kTopRight, Vec2(-170, -100), Vec2(260, 100));
    picture("BalanceBack", box->transform(), kMid, Vec2(20, 0), Vec2(220, 84), "barFill", kShade);
    // Centred 40 units from the box's left edge, which is where the backing begins (130 + 20 -
    // 110), so the diamond straddles its end. It is added after the backing to draw on top.
    picture("BalanceIcon", box->transform(), Vec2(0, 0.5f), Vec2(40, 0), Vec2(84, 84), "diamond",
            kDiamond, true);
    ui.GemText = text("GemText", box->transform(), kMid, Vec2(40, 0), Vec2(160, 90), 56, "0");
}

void buildSettings(Transform& root, MainMenuUIManager& ui) {
    Image* gear = picture("SettingsButton", root, kTopLeft, Vec2(100, -100), Vec2(130, 130),
                          "circle", kRound);
    picture("SettingsIcon", gear->transform(), kMid, Vec2(0, 0), Vec2(76, 76), "gear",
            Color::white(), true);
    control(*gear, calls(ui, &MainMenuUIManager::SettingsButton));

    // The order matters below: the returned icons are picked by row position, 0 for vibration, 1
    // for sound, 2 for colour help. A row inserted before those needs the indices changed too.
    const std::vector<SettingsDrawer::Row> rows = {
        {"HapticButton", "Vibration", "vibrationOn", calls(ui, &MainMenuUIManager::HapticButton),
         true},
        {"SoundButton", "Sound", "soundOn", calls(ui, &MainMenuUIManager::SoundButton), true},
        {"ColorBlindButton", "Colour help", "", calls(ui, &MainMenuUIManager::ColorBlindButton),
         true},
        {"PrivacyButton", "Privacy", "lock", calls(ui, &MainMenuUIManager::PrivacyButton), false},
    };
    GameObject* area = at("SettingsArea", root, kTopLeft, Vec2(0, 0),
                          Vec2(SettingsDrawer::kWidth, SettingsDrawer::height(rows.size())));
    auto* rt = area->getComponent<RectTransform>();
    // at() leaves the pivot in the centre. On the top edge it makes the area hang down from a
    // fixed line however many rows there are, and adding half the width puts the left edge at
    // kLeft. The top at -182 is 17 units under the gear, whose lower edge is at -100 - 65 = -165.
    rt->setPivot(Vec2(0.5f, 1.0f));
    rt->setAnchoredPosition(Vec2(SettingsDrawer::kLeft + SettingsDrawer::kWidth * 0.5f, -182));
    auto* back = area->addComponent<Image>();
    back->sprite = "panel";
    back->setColor(Color(0.10f, 0.13f, 0.22f, 0.97f));
    std::vector<Image*> icons = SettingsDrawer::addRows(*area, rows);
    ui.colorBlindIcon = icons[2];
    SettingsDrawer::useIcons(ui, icons[0], icons[1]);
    ui.settingsAreaAnimator = &SettingsDrawer::animate(*area);
    ui.settingsArea = area;
}

// The tab bar along the bottom: the picture of each tab changes with the selection.
void buildTabs(Transform& root, MainMenuUIManager& ui, const MenuDesc& d) {
    GameObject* bar = GameObject::create("TabBar", &root);
    auto* rt = bar->addComponent<RectTransform>();
    rt->setAnchors(Vec2(0, 0), Vec2(1, 0));
    rt->setPivot(Vec2(0.5f, 0.0f));
    rt->setSizeDelta(Vec2(0, 210));
    rt->setAnchoredPosition(Vec2(0, 0));
    auto* back = bar->addComponent<Image>();
    back->setColor(Color(0.07f, 0.09f, 0.16f, 0.97f));

    struct Tab {
        const char* name;
        const char* icon;
        const std::string& caption;
        float x;
        int32_t id;
    };
    const Tab tabs[] = {
        {"HomeTab", "home", d.homeTab, 0.25f, MainMenuUIManager::kHomeTab},
        {"ChallengeTab", "star", d.challengeTab, 0.75f, MainMenuUIManager::kChallengeTab}};
    Image* faces[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Tab& t = tabs[i];
        // Anchored at a quarter and three quarters of the bar, so the tabs spread out on wide
        // screens. At the narrowest, 1080 units, they span 50 to 490 and 590 to 1030.
        Image* face = picture(t.name, bar->transform(), Vec2(t.x, 0.5f), Vec2(0, 0), Vec2(440, 150),
                              "barFill", Color::white());
        picture(std::string(t.name) + "Icon", face->transform(), kMid, Vec2(-168, 4), Vec2(68, 68),
                t.icon, Color::white(), true);
        text(std::string(t.name) + "Label", face->transform(), kMid, Vec2(40, 4), Vec2(320, 120),
             44, t.caption);
        // The handler outlives the loop and the table, so it copies the id and a Ref instead of
        // capturing t or ui.
        engine::Ref<MainMenuUIManager> u(&ui);
        int32_t id = t.id;
        control(*face, [u, id] {
            if (u) {
                u->ChangeMode(id);
            }
        });
        faces[i] = face;
    }
    ui.homeButton = faces[0];
    ui.challengeButton = faces[1];
    // The sprites must be in place before the showTab calls below, which already read them from
    // the controller.
    ui.home = "barFill";
    ui.challenge = "barFill";
    ui.homeSelected = "button";
    ui.challengeSelected = "button";
    ui.plainTint = kTabPlain;
    ui.selectedTint = kTabSelected;
    // The home page shows first.
    ui.showTab(*faces[0], ui.homeSelected);
    ui.showTab(*faces[1], ui.challenge);
}

}  // namespace

MenuScreen::Parts MenuScreen::build(const MenuDesc& d) {
    Parts parts;
    GameObject* screen = GameObject::create("MenuScreen");
    auto* ui = screen->addComponent<MainMenuUIManager>();
    auto* canvas = screen->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = 10;
    // The layout is a portrait one: narrower screens scale it to their width, wider ones (tablets,
    // landscape windows) to their height, so it always fits and wide screens only gain room.
    engine::Engine& e = engine::Engine::get();
    // The lower bound of 1 avoids dividing by zero when the window has no height.
    float aspect =
        static_cast<float>(e.screenWidth()) / static_cast<float>(std::max(e.screenHeight(), 1));
    float reference =
        engine::Canvas::kReferenceResolution.x / engine::Canvas::kReferenceResolution.y;
    // 0 matches the width, 1 the height. Against 1080 / 1920 = 0.5625, a 1080 x 2400 screen (0.45)
    // stays 1080 units wide and gets 2400 high, while a 1536 x 2048 one (0.75) stays 1920 high and
    // gets 1440 wide.
    canvas->matchWidthOrHeight = aspect < reference ? 0.0f : 1.0f;
    ui->privacyPolicyUrl = d.privacyPolicyUrl;
    Transform& root = screen->transform();

    // Back to front: later siblings draw over earlier ones and take taps first.
    buildHomePage(root, *ui, d);
    buildLevelBar(root, *ui, d);
    buildTabs(root, *ui, d);
    buildTopBand(root);
    buildBalance(root, *ui);
    buildSettings(root, *ui);
    UiKit::addSoundPlayer();

    // The text box runs from 520 to 600 units above the bottom, clear of the play button's top at
    // 430.
    GameObject* notice = at("NoticeAnchor", root, kBottom, Vec2(0, 560), Vec2(10, 10));
    Text* notReady =
        text("AdNotReady", notice->transform(), kMid, Vec2(0, 0), Vec2(900, 80), 50, d.notReady);
    notReady->setColor(kGold);
    // Only the text's own object is switched off, so showing it again through adnotready needs no
    // change to the anchor.
    notReady->gameObject().setActive(false);
    ui->adnotready = notReady;
    parts.ui = ui;
    return parts;
}

}  // namespace scenes
