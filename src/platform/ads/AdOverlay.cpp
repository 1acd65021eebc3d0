/*
 * Draws the simulated adverts on a canvas of their own: a banner strip, a rectangle and a
 * full-screen page. AdStage holds the state; install() builds the objects once, and refresh()
 * copies that state into them on every late frame. Input goes back by one path, the close button,
 * which calls the stage. Since the same objects serve one advert after another, each refresh must
 * set whatever an earlier advert may have changed. While a full-screen advert shows, the audio is
 * muted and key input is dropped.
 */
#include "platform/ads/AdOverlay.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Vec2 kMid{0.5f, 0.5f};
const Color kInk{0.10f, 0.11f, 0.16f};
const Color kPaper{0.97f, 0.97f, 1.0f};
const Color kBadge{1.0f, 0.80f, 0.22f};
const Color kWarn{1.0f, 0.72f, 0.30f};
const Color kEarned{0.55f, 1.0f, 0.62f};

// One opaque colour per kind, so a screenshot tells them apart at a glance.
Color backdropOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return {0.30f, 0.15f, 0.48f};
        case AdFormat::AppOpen:
            return {0.04f, 0.32f, 0.33f};
        default:
            return {0.09f, 0.21f, 0.43f};
    }
}

const char* kindTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded advert";
        case AdFormat::AppOpen:
            return "App-open advert";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MREC:
            return "MREC";
        default:
            return "Interstitial advert";
    }
}

// Creates a child of fixed size. Both anchors are the same point of the parent, so the size delta
// is the whole size; the pivot is the child's own point that sits at that anchor plus the offset.
// The close button, with anchor and pivot (1, 0.5) and offset (-30, 0), has its right edge 30
// units inside the bar's.
GameObject* node(const char* name, engine::Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 at,
                 Vec2 size) {
    GameObject* o = GameObject::create(name, &parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return o;
}

// Every picture of an advert takes the taps that land on it: they are the advert's, never the
// game's beneath.
engine::Image* picture(GameObject& o, const char* sprite, const Color& color) {
    auto* i = o.addComponent<engine::Image>();
    i->sprite = sprite;
    i->setColor(color);
    return i;
}

// Text centred on the parent plus an offset. It takes no taps, so one that lands on a caption
// still reaches the button or picture behind it.
engine::Text* label(const char* name, engine::Transform& parent, Vec2 at, Vec2 size, float font,
                    const Color& color, const char* text = "") {
    auto* t = node(name, parent, kMid, kMid, at, size)->addComponent<engine::Text>();
    t->fontSize = font;
    t->bold = true;
    t->setColor(color);
    t->raycastTarget = false;
    t->setText(text);
    return t;
}

// Anchored along one edge of the screen (or across its middle), as the network's view position
// says; the strip spans the width, the rectangle keeps its size.
void placeView(engine::RectTransform& rt, ViewPosition position, bool span) {
    float y = position == ViewPosition::TopCenter  ? 1.0f
              : position == ViewPosition::Centered ? 0.5f
                                                   : 0.0f;
    // When spanning, the anchors lie on the left and right edges and the width delta is added to
    // the parent's width, so the banner's delta of 0 means full width.
    rt.setAnchors(Vec2(span ? 0.0f : 0.5f, y), Vec2(span ? 1.0f : 0.5f, y));
    // The pivot has the anchor's height, which keeps the view inside the screen: at the top, y is
    // 1 for both and the view hangs down from the edge.
    rt.setPivot(Vec2(0.5f, y));
    rt.setAnchoredPosition(Vec2(0, 0));
}

// Accepts null, since callers pass part pointers unchecked, and acts only on a change, since it is
// called on every refresh.
void setActive(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) {
        o->setActive(on);
    }
}

// Compares first, so the refresh on every frame does not set a text that is already there.
void setText(engine::Text* t, std::string_view s) {
    if (t && t->text() != s) {
        t->setText(s);
    }
}

void setColor(engine::Graphic* g, const Color& c) {
    if (g) {
        g->setColor(c);
    }
}

// Builds the full-screen page and stores in the parts what showFullscreen() changes later; fixed
// pieces such as the badge and the note are not kept.
void buildFullscreen(engine::Transform& root, AdOverlay::Parts& p) {
    GameObject* full = GameObject::create("AdFullscreen", &root);
    full->addComponent<engine::RectTransform>()->stretchToParent();
    p.fullscreen = full;
    // Covers the whole parent and takes taps, so none reach the game. The colour is a placeholder
    // that showFullscreen() replaces for each advert.
    p.backdrop = picture(*full, "", backdropOf(AdFormat::Interstitial));
    engine::Transform& f = full->transform();

    GameObject* bar = GameObject::create("AdTopBar", &f);
    auto* barRt = bar->addComponent<engine::RectTransform>();
    barRt->setAnchors(Vec2(0, 1), Vec2(1, 1));
    barRt->setPivot(Vec2(0.5f, 1.0f));
    // A width delta of 0 between anchors on both sides gives the full width, 130 units high,
    // hanging from the top edge.
    barRt->setSizeDelta(Vec2(0, 130));
    picture(*bar, "", Color(0, 0, 0, 0.35f));

    GameObject* badge =
        node("AdBadge", bar->transform(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(30, 0), Vec2(300, 86));
    picture(*badge, "barFill", kBadge);
    label("AdBadgeText", badge->transform(), Vec2(0, 0), Vec2(290, 86), 42, kInk, "Test advert");

    GameObject* close = node(AdOverlay::kCloseButton, bar->transform(), Vec2(1, 0.5f),
                             Vec2(1, 0.5f), Vec2(-30, 0), Vec2(460, 96));
    engine::Image* face = picture(*close, "barFill", kPaper);
    auto* button = close->addComponent<engine::Button>();
    button->targetGraphic = face;
    // The click only passes a request on. The page disappears when a later refresh finds that the
    // stage no longer shows an advert.
    button->onClick.addListener([] { AdStage::instance().requestClose(); });
    GameObject* cross =
        node("AdCloseIcon", close->transform(), Vec2(0, 0.5f), kMid, Vec2(48, 0), Vec2(52, 52));
    // Takes no taps, so the button's face behind it gets them.
    picture(*cross, "cross", kInk)->raycastTarget = false;
    // In the 460-wide button the cross spans 22 to 74 from the left edge and this text 79 to 449
    // (centre 230 + 34, width 370), so the two stay apart.
    p.closeText = label("AdCloseText", close->transform(), Vec2(34, 0), Vec2(370, 96), 38, kInk);
    p.close = close;

    GameObject* card = node("AdCard", f, kMid, kMid, Vec2(0, 150), Vec2(860, 480));
    picture(*card, "panel", kPaper);
    engine::Transform& c = card->transform();
    p.kind = label("AdKind", c, Vec2(0, 120), Vec2(820, 110), 80, kInk);
    p.network = label("AdNetwork", c, Vec2(0, 10), Vec2(820, 80), 56, kInk);
    p.placement =
        label("AdPlacement", c, Vec2(0, -90), Vec2(820, 60), 38, Color(0.35f, 0.37f, 0.45f));
    label("AdNote", c, Vec2(0, -170), Vec2(820, 50), 32, Color(0.35f, 0.37f, 0.45f),
          "Simulated network: no real advert is shown");

    // Offsets count upwards from the screen's centre. The card ends at 150 - 240 = -90, the ring
    // spans -122 to -318, the status line -335 to -405 and the warning -410 to -470; moving or
    // enlarging one means checking its neighbours.
    GameObject* ring = node("AdCountdownRing", f, kMid, kMid, Vec2(0, -220), Vec2(196, 196));
    p.ringImage = picture(*ring, "ring", Color::white());
    p.ringImage->raycastTarget = false;
    p.countdownRing = ring;
    p.countdown =
        label("AdCountdown", ring->transform(), Vec2(0, 0), Vec2(196, 196), 68, Color::white());
    // Shares the ring's centre with the countdown number; showFullscreen() never shows both. As
    // children of the ring, both vanish with it.
    GameObject* earned =
        node("AdEarnedIcon", ring->transform(), kMid, kMid, Vec2(0, 0), Vec2(96, 96));
    picture(*earned, "check", kEarned)->raycastTarget = false;
    p.earnedIcon = earned;
    p.status = label("AdStatus", f, Vec2(0, -370), Vec2(1000, 70), 50, Color::white());
    p.warning = label("AdWarning", f, Vec2(0, -440), Vec2(1000, 60), 38, kWarn);
}

// Builds the banner and the rectangle. Their sizes are fixed here, while the positions are only a
// start: showView() sets them again from the stage.
void buildViews(engine::Transform& root, AdOverlay::Parts& p) {
    GameObject* banner = GameObject::create("AdBanner", &root);
    auto* brt = banner->addComponent<engine::RectTransform>();
    brt->setSizeDelta(Vec2(0, AdStage::kBannerReferenceHeight));
    placeView(*brt, ViewPosition::BottomCenter, true);
    picture(*banner, "", Color(0.93f, 0.94f, 0.97f));
    GameObject* tag = node("AdBannerBadge", banner->transform(), Vec2(0, 0.5f), Vec2(0, 0.5f),
                           Vec2(24, 0), Vec2(220, 70));
    picture(*tag, "barFill", kBadge)->raycastTarget = false;
    label("AdBannerBadgeText", tag->transform(), Vec2(0, 0), Vec2(210, 70), 32, kInk,
          "Test advert");
    // The badge is tied to the left edge and ends at 244, but this text is centred and starts 270
    // left of the middle (110 - 380), so they stay apart on a strip at least 1028 units wide.
    p.bannerText =
        label("AdBannerText", banner->transform(), Vec2(110, 0), Vec2(760, 100), 44, kInk);
    p.banner = banner;

    GameObject* mrec = GameObject::create("AdMrec", &root);
    auto* mrt = mrec->addComponent<engine::RectTransform>();
    mrt->setSizeDelta(Vec2(AdStage::kMrecReferenceWidth, AdStage::kMrecReferenceHeight));
    placeView(*mrt, ViewPosition::Centered, false);
    picture(*mrec, "panel", Color(0.93f, 0.94f, 0.97f));
    GameObject* mtag =
        node("AdMrecBadge", mrec->transform(), kMid, kMid, Vec2(0, 230), Vec2(300, 86));
    picture(*mtag, "barFill", kBadge)->raycastTarget = false;
    label("AdMrecBadgeText", mtag->transform(), Vec2(0, 0), Vec2(290, 86), 42, kInk, "Test advert");
    p.mrecText = label("AdMrecText", mrec->transform(), Vec2(0, 0), Vec2(860, 100), 60, kInk);
    label("AdMrecSize", mrec->transform(), Vec2(0, -150), Vec2(860, 60), 38,
          Color(0.35f, 0.37f, 0.45f), "300 x 250");
    p.mrec = mrec;
}

}  // namespace

// Gives null when no engine exists or no overlay has been installed.
AdOverlay* AdOverlay::find() {
    return engine::Engine::exists() ? engine::Engine::get().findFirst<AdOverlay>(true) : nullptr;
}

namespace {

// Under a full-screen advert the game reads no keys either, as on a phone, where the advert's
// own screen has the focus; the advert needs only taps.
class KeysUnderAdvert : public engine::EngineModule {
  public:
    void afterInput() override {
        if (AdStage::instance().showing()) {
            engine::Engine::get().input().dropKeys();
        }
    }
};

}  // namespace

// Needs an existing engine. A second call returns the overlay already there, so the canvas is not
// built twice.
AdOverlay& AdOverlay::install() {
    if (AdOverlay* there = find()) {
        return *there;
    }
    engine::Engine& e = engine::Engine::get();
    e.module<KeysUnderAdvert>();
    GameObject* root = GameObject::create(kObjectName);
    e.keepAcrossLoads(root);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = kSortingOrder;
    Parts parts;
    // Later siblings draw in front: the full-screen advert covers the banner and the MREC.
    buildViews(root->transform(), parts);
    buildFullscreen(root->transform(), parts);
    auto* overlay = root->addComponent<AdOverlay>();
    overlay->parts = parts;
    // The parts must be assigned first, because refresh() reads them. This call settles what is
    // visible without waiting for a late frame.
    overlay->refresh();
    return *overlay;
}

void AdOverlay::onLateFrame() {
    refresh();
}

// A disabled overlay can no longer follow the stage, so a mute still on is lifted here rather than
// left in place.
void AdOverlay::onDisable() {
    mute(false);
}

// Reads the stage's present state instead of listening for changes, so what comes and goes between
// two refreshes is never drawn.
void AdOverlay::refresh() {
    const AdStage& stage = AdStage::instance();
    showFullscreen(stage.showing());
    showView(stage.banner(), parts.banner.get(), parts.bannerText.get(), "Banner", shownBanner_);
    showView(stage.mrec(), parts.mrec.get(), parts.mrecText.get(), "MREC", shownMrec_);
}

void AdOverlay::showView(const AdView& view, GameObject* part, engine::Text* text, const char* kind,
                         std::string& shownNetwork) {
    setActive(part, view.visible);
    if (!view.visible || !part) {
        return;
    }
    if (auto* rt = part->getComponent<engine::RectTransform>()) {
        // The strip is told from the rectangle by comparing pointers; only the banner spans the
        // width.
        placeView(*rt, view.position, part == parts.banner.get());
    }
    // The caption is rebuilt only for a new network. The test for empty text covers the first
    // showing, when the remembered and the given network may both be empty and so look unchanged;
    // the caption then ends in "Test network".
    if (text && (shownNetwork != view.network || text->text().empty())) {
        shownNetwork = view.network;
        line_.assign(kind);
        line_.append(" \xC2\xB7 ");  // a middle dot
        line_.append(view.network.empty() ? "Test network" : view.network);
        setText(text, line_);
    }
}

// Null means no full-screen advert: the page is hidden and the sound comes back.
void AdOverlay::showFullscreen(const FullscreenAd* ad) {
    mute(ad != nullptr);
    setActive(parts.fullscreen.get(), ad != nullptr);
    if (!ad) {
        // No countdown gives -1, so the next advert writes its number even if it starts at the
        // second last shown.
        shownSeconds_ = -1;
        return;
    }
    setColor(parts.backdrop.get(), backdropOf(ad->format));
    setText(parts.kind.get(), kindTitle(ad->format));
    setText(parts.network.get(),
            ad->network.empty() ? std::string_view("Test network") : std::string_view(ad->network));
    if (shownPlacement_ != ad->placement || !parts.placement || parts.placement->text().empty()) {
        shownPlacement_ = ad->placement;
        line_.assign("Placement: ");
        line_.append(ad->placement.empty() ? "default" : ad->placement);
        setText(parts.placement.get(), line_);
    }

    bool rewarded = ad->format == AdFormat::Rewarded;
    bool closeable = ad->closeable();
    // The countdown runs to the reward on a rewarded advert, else to the close control.
    double target = rewarded && !ad->rewardReported ? ad->watchTime : ad->closeAfter;
    // A rewarded advert counts until the reward is reported, whether or not it can be closed yet;
    // the others count until they can be closed.
    bool counting = rewarded ? !ad->rewardReported : !closeable;
    // Rounded up, so 0 appears only once the time is reached: with a target of 30 and 12.4
    // elapsed, 17.6 shows as 18, and a remaining 0.2 as 1.
    int seconds = counting ? static_cast<int>(std::ceil(target - ad->elapsed)) : 0;
    // The elapsed time can pass the target while the count is still on: a target of 5 with 6.5
    // elapsed gives -1, shown as 0.
    seconds = seconds < 0 ? 0 : seconds;
    bool earned = rewarded && ad->rewardReported;
    // The ring stays after the count only to carry the tick of an earned reward; on other adverts
    // it goes once they can be closed.
    setActive(parts.countdownRing.get(), counting || earned);
    setActive(parts.countdown ? &parts.countdown->gameObject() : nullptr, counting);
    setActive(parts.earnedIcon.get(), earned);
    setColor(parts.ringImage.get(), earned ? kEarned : Color::white());
    // Enough for the longest line written here: "You can close it in %d s" has 22 characters
    // besides the number, and an int adds at most 11.
    char buf[64];
    // The number is written when the whole second changes. The other two tests also rewrite it
    // while the status line is missing or still empty.
    if (seconds != shownSeconds_ || !parts.status || parts.status->text().empty()) {
        shownSeconds_ = seconds;
        std::snprintf(buf, sizeof buf, "%d", seconds);
        setText(parts.countdown.get(), buf);
    }
    if (rewarded) {
        if (ad->rewardReported) {
            setText(parts.status.get(), "Reward earned!");
        } else {
            std::snprintf(buf, sizeof buf, "Reward in %d s", seconds);
            setText(parts.status.get(), buf);
        }
        setText(parts.warning.get(), ad->rewardReported
                                         ? "The reward is yours: close when you like"
                                         : "Closing before the end forfeits the reward");
        setColor(parts.warning.get(), ad->rewardReported ? kEarned : kWarn);
        setText(parts.closeText.get(), ad->rewardReported ? "Close" : "Close, no reward");
    } else {
        if (closeable) {
            setText(parts.status.get(), "You can close it now");
        } else {
            std::snprintf(buf, sizeof buf, "You can close it in %d s", seconds);
            setText(parts.status.get(), buf);
        }
        // Clears the line a rewarded advert may have left in the shared object.
        setText(parts.warning.get(), "");
        setText(parts.closeText.get(), "Close");
    }
    // Depends on closeable() alone, so a rewarded advert can offer the button during its
    // countdown, labelled "Close, no reward".
    setActive(parts.close.get(), closeable);
}

// Acts only when the wanted state differs from the last one, so the call on every refresh does not
// keep setting the audio. Without an engine the remembered state stays as it was.
void AdOverlay::mute(bool on) {
    if (on == muting_ || !engine::Engine::exists()) {
        return;
    }
    muting_ = on;
    engine::Engine& e = engine::Engine::get();
    // Lifting the mute never makes the audio service (an engine going away may have none).
    auto* audio = on ? &e.module<engine::AudioSystem>() : e.findModule<engine::AudioSystem>();
    // Null is possible only when lifting the mute; the flag is already cleared by then, so nothing
    // is left to undo.
    if (audio) {
        audio->setMuted(on);
    }
}

}  // namespace platform::ads
