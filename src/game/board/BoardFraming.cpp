/*
 * Sets the camera's field of view and lens shift so that the built board fills the free part of
 * the screen. fit() measures the board as view directions and passes its proportions to
 * freeArea(), which cuts the controls, the banner and the reserved rectangles out of the screen.
 * The scale and centre of what remains give the lens. After a first successful fit, onLateFrame()
 * repeats it when the screen size or the banner's visibility changes. Static callers reach the
 * registered component through fitMain().
 */
#include "game/board/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenBounds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeepClear.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PyramidGenerator.h"
#include "platform/ads/AdStage.h"

namespace game {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// A faded-out group shows nothing, whatever it holds.
bool faded(const engine::Transform& t) {
    // Ancestors count too: a parent group at alpha 0 hides the control, while one at 0.1 still
    // leaves it an obstacle.
    for (const engine::Transform* at = &t; at; at = at->parent()) {
        auto* g = at->gameObject().getComponent<engine::CanvasGroup>();
        if (g && g->alpha() <= 0.0f) {
            return true;
        }
    }
    return false;
}

// Needs at least one square pixel of area. `out` is written even when the result is false.
bool visibleRect(const engine::RectTransform& rt, Rect& out) {
    out = rt.screenRect();
    return out.width * out.height >= 1.0f && !faded(rt.transform());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap; a block
// already cut away is not cut again.
bool overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect grown(const Rect& r, float by) {
    return Rect(r.xMin() - by, r.yMin() - by, std::fabs(r.width) + 2 * by,
                std::fabs(r.height) + 2 * by);
}

// How large a board of this size (in any unit) may be drawn in r.
float fitScale(const Rect& r, const Vec2& board) {
    // A cut can come out empty or inverted when the block reaches past the free area; -1 ranks it
    // below every usable one. Otherwise the tighter side decides: 900 x 500 for a 2 x 1 board
    // gives min(450, 500) = 450.
    if (r.width <= 0 || r.height <= 0) {
        return -1.0f;
    }
    return std::min(r.width / board.x, r.height / board.y);
}

}  // namespace

// The first component created keeps the slot, and only that one clears it in onDestroy(), so
// destroying a duplicate leaves the registration intact.
void BoardFraming::onCreate() {
    if (!instance) {
        instance = this;
    }
}

void BoardFraming::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

// Ratio of the screen's shorter side to the reference's shorter side, so it is the same in
// portrait and landscape. The floor of 1 keeps it above zero for an empty screen.
float BoardFraming::uiScale() {
    engine::Engine& e = engine::Engine::get();
    float shorter = static_cast<float>(std::min(e.screenWidth(), e.screenHeight()));
    return std::max(shorter, 1.0f) /
           std::min(engine::Canvas::kReferenceResolution.x, engine::Canvas::kReferenceResolution.y);
}

Rect BoardFraming::bannerRect(float screenWidth, float screenHeight) {
    float h =
        platform::ads::AdStage::kBannerReferenceHeight *
        std::max(std::min(screenWidth, screenHeight), 1.0f) /
        std::min(engine::Canvas::kReferenceResolution.x, engine::Canvas::kReferenceResolution.y);
    // Screen y grows upwards here, so a top banner starts at screenHeight - h and any other
    // position sits at 0.
    bool top = platform::ads::AdStage::instance().banner().position ==
               platform::ads::ViewPosition::TopCenter;
    return Rect(0, top ? screenHeight - h : 0, screenWidth, h);
}

// Appends to `out` without clearing it. An object that is both a Button and a KeepClear is listed
// twice, which does not change freeArea().
void BoardFraming::controls(std::vector<Control>& out) {
    engine::Engine& e = engine::Engine::get();
    auto add = [&out](const auto& list) {
        for (const auto* c : list) {
            auto* rt = c->template getComponent<engine::RectTransform>();
            Rect r;
            if (c->activeAndEnabled() && rt && visibleRect(*rt, r)) {
                out.push_back({c->gameObject().name(), r});
            }
        }
    };
    std::vector<engine::Button*> buttons;
    e.findAll<engine::Button>(buttons);
    add(buttons);
    std::vector<engine::KeepClear*> fixed;
    e.findAll<engine::KeepClear>(fixed);
    add(fixed);
    if (platform::ads::AdStage::instance().banner().visible) {
        out.push_back({"Banner", bannerRect(static_cast<float>(e.screenWidth()),
                                            static_cast<float>(e.screenHeight()))});
    }
}

Rect BoardFraming::freeArea(const Vec2& board) const {
    engine::Engine& e = engine::Engine::get();
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    float g = gap * uiScale();
    Rect free(g, g, w - 2 * g, h - 2 * g);
    std::vector<Rect> blocks;
    std::vector<Control> shown;
    controls(shown);
    for (const Control& c : shown) {
        blocks.push_back(grown(c.rect, g));
    }
    // Unlike the controls, these count even when faded or tiny; only empty handles are skipped.
    for (const auto& rt : reserved) {
        if (rt) {
            blocks.push_back(grown(rt->screenRect(), g));
        }
    }
    // The largest first: a bar decides the band, and the small buttons in its corners then
    // mostly lie outside what is left.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Rect& a, const Rect& b) {
        return a.width * a.height > b.width * b.height;
    });
    for (const Rect& b : blocks) {
        if (!overlaps(free, b)) {
            continue;
        }
        // Each cut keeps the full extent of the other axis. With free 100 x 200 and a block over
        // its top 50, the cut below is 100 x 150 and the other three have no area.
        const Rect cuts[4] = {
            Rect::fromMinMax(free.min(), Vec2(free.xMax(), b.yMin())),  // below it
            Rect::fromMinMax(Vec2(free.xMin(), b.yMax()), free.max()),  // above it
            Rect::fromMinMax(free.min(), Vec2(b.xMin(), free.yMax())),  // left of it
            Rect::fromMinMax(Vec2(b.xMax(), free.yMin()), free.max()),  // right of it
        };
        const Rect* best = &cuts[0];
        for (const Rect& c : cuts) {
            float s = fitScale(c, board), bs = fitScale(*best, board);
            // On equal scale the larger area wins, leaving more room for the blocks still to come.
            if (s > bs || (s == bs && c.width * c.height > best->width * best->height)) {
                best = &c;
            }
        }
        free = *best;
    }
    return free;
}

void BoardFraming::fitMain() {
    if (BoardFraming* f = instance.get()) {
        f->fit();
    }
}

// Needs a perspective main camera and a built pyramid. Each early return leaves the lens and the
// remembered screen state as they were.
void BoardFraming::fit() {
    engine::Camera* cam = engine::Camera::main();
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    if (!cam || cam->orthographic || !gen || !gen->built()) {
        return;
    }
    std::vector<const engine::GameObject*> parts;
    for (const auto& s : gen->pyramidCubeList) {
        if (s) {
            parts.push_back(s.get());
        }
    }
    for (const auto& p : gen->pencilList) {
        if (p) {
            parts.push_back(p.get());
        }
    }
    if (gen->emptyArea) {
        parts.push_back(&gen->emptyArea->gameObject());
    }
    // The board in the camera's own terms: each point's direction, x and y over depth. A lens
    // change only scales and shifts these on the screen, so the fit is exact for any depth.
    engine::Mat4 view = cam->viewMatrix();
    Vec2 lo, hi;
    bool any = false;
    std::vector<Vec3> corners;
    // Eight corners per part's renderer; most parts have a few.
    corners.reserve(parts.size() * 8 * 4);
    for (const engine::GameObject* o : parts) {
        engine::ScreenBounds::corners(*o, corners);
    }
    for (const Vec3& c : corners) {
        Vec3 v = view.multiplyPoint3x4(c);
        // Points at or before the near plane are dropped: dividing by a depth near zero or
        // negative would blow up or mirror the direction.
        if (v.z <= cam->nearClip) {
            continue;
        }
        Vec2 d(v.x / v.z, v.y / v.z);
        // The first point replaces the default bounds, which would otherwise stretch the box to
        // include the view axis.
        lo = any ? engine::min(lo, d) : d;
        hi = any ? engine::max(hi, d) : d;
        any = true;
    }
    if (!any) {
        return;
    }
    engine::Engine& e = engine::Engine::get();
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    // The floor keeps fitScale() from dividing by zero when the points share an x or y.
    Vec2 size = engine::max(hi - lo, Vec2(1e-4f, 1e-4f));
    Rect area = freeArea(size);
    // Pixels per unit of direction: as much as the free area holds, and no more than a little
    // over the look the level was laid out with.
    float authored = engine::Canvas::kReferenceResolution.y * 0.5f /
                     std::tan(referenceFieldOfView * 0.5f * kPi / 180.0f) * uiScale();
    float k = std::min(fitScale(area, size), authored * maxZoom);
    // Written as negated comparisons so that NaN also returns, along with the -1 for an area
    // without room.
    if (!(k > 0.0f) || !(h > 0.0f) || !(w > 0.0f)) {
        return;
    }
    // Half the screen height spans tan(fov / 2) units of direction at k pixels each, so focal = 1
    // / tan(fov / 2) = 2k / h. With h = 1000 and k = 500 it is 1, a field of view of 90 degrees.
    float focal = 2.0f * k / h;
    cam->fieldOfView = 2.0f * std::atan(1.0f / focal) * 180.0f / kPi;
    Vec2 mid = (lo + hi) * 0.5f;
    Vec2 target = area.center();
    // The shift is in half-screens: what the centred lens leaves between the board's middle and
    // the target, divided by half the size. With w = 1000, mid.x = 0 and target.x = 600 it is 100
    // / 500 = 0.2.
    cam->lensShift = Vec2((target.x - w * 0.5f - k * mid.x) / (w * 0.5f),
                          (target.y - h * 0.5f - k * mid.y) / (h * 0.5f));
    // A hand pointing at the board follows the new picture.
    if (fitted_) {
        gen->reframeHand();
    }
    fitted_ = true;
    screenW_ = e.screenWidth();
    screenH_ = e.screenHeight();
    banner_ = platform::ads::AdStage::instance().banner().visible;
}

void BoardFraming::onLateFrame() {
    // The first fit has to come from a call to fit() or fitMain(). A refit that returns early
    // keeps the old remembered values, so it is tried again next frame.
    if (!fitted_) {
        return;
    }
    engine::Engine& e = engine::Engine::get();
    if (e.screenWidth() != screenW_ || e.screenHeight() != screenH_ ||
        platform::ads::AdStage::instance().banner().visible != banner_) {
        fit();
    }
}

}  // namespace game
