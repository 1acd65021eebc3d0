#include "game/screen/SaveProblemNotice.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Vec2 kMid{0.5f, 0.5f};
const Vec2 kCardSize{960, 170};
// Room left at each side on narrow screens, so the rim never touches the screen's edge.
constexpr float kSideMargin = 40.0f;

engine::RectTransform& place(GameObject& o, Vec2 anchor, Vec2 at, Vec2 size) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) {
        rt = o.addComponent<engine::RectTransform>();
    }
    rt->setAnchors(anchor, anchor);
    rt->setPivot(kMid);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return *rt;
}

// Opaque, so the words read the same over the board, the panels or the sky.
engine::Image& panel(const std::string& name, engine::Transform& parent, Vec2 size,
                     const Color& color) {
    GameObject* o = GameObject::create(name, &parent);
    auto* i = o->addComponent<engine::Image>();
    place(*o, kMid, Vec2(0, 0), size);
    i->sprite = "panel";
    i->setColor(color);
    // A notice never takes a tap meant for what lies under it.
    i->raycastTarget = false;
    return *i;
}

void line(const std::string& name, engine::Transform& parent, float y, float font, const char* text,
          const Color& color) {
    GameObject* o = GameObject::create(name, &parent);
    auto* t = o->addComponent<engine::Text>();
    place(*o, kMid, Vec2(0, y), Vec2(900, font * 1.4f));
    t->fontSize = font;
    t->bold = true;
    t->setColor(color);
    t->raycastTarget = false;
    t->setText(text);
}

}  // namespace

SaveProblemNotice& SaveProblemNotice::create(engine::Transform& root) {
    GameObject* o = GameObject::create("SaveProblemNotice", &root);
    // Under the top band with the level caption and the move budget.
    place(*o, Vec2(0.5f, 1.0f), Vec2(0, -440), kCardSize);
    auto* notice = o->addComponent<SaveProblemNotice>();
    engine::Image& rim =
        panel("SaveProblemCard", o->transform(), kCardSize, Color(1.0f, 0.80f, 0.22f));
    engine::Image& face =
        panel("Face", rim.transform(), Vec2(944, 154), Color(0.13f, 0.15f, 0.22f));
    line("SaveProblemTitle", face.transform(), 30, 44, kFirstLine, Color(1.0f, 0.80f, 0.22f));
    line("SaveProblemHint", face.transform(), -34, 38, kSecondLine, Color(0.98f, 0.97f, 0.93f));
    rim.gameObject().setActive(false);
    notice->card = &rim.gameObject();
    return *notice;
}

bool SaveProblemNotice::showing() const {
    return card && card->activeSelf();
}

void SaveProblemNotice::onFrame() {
    engine::PrefStore& store = engine::PrefStore::current();
    store.retryPending();
    std::uint64_t stamp = store.statusStamp();
    if (stamp != seenStamp_) {
        seenStamp_ = stamp;
        if (!store.failing()) {
            hide();
        } else if (stamp != toldStamp_ && card) {
            toldStamp_ = stamp;
            shownFor_ = 0;
            fitWidth();
            card->setActive(true);
        }
    }
    if (showing()) {
        shownFor_ += engine::Time::unscaledDelta();
        if (shownFor_ >= kShowSeconds) {
            hide();
        }
    }
}

void SaveProblemNotice::fitWidth() {
    // The canvas keeps its reference height on tall phones, so a card drawn for 1080 wide would
    // run off a 9:20 screen; the whole card shrinks, words and all, to stay inside.
    engine::Transform* parent = transform().parent();
    float room = parent ? engine::RectTransform::frameOf(*parent).rect.size().x - 2 * kSideMargin
                        : kCardSize.x;
    float scale = room > 0 && room < kCardSize.x ? room / kCardSize.x : 1.0f;
    transform().setLocalScale(engine::Vec3(scale, scale, 1));
}

void SaveProblemNotice::hide() {
    if (card) {
        card->setActive(false);
    }
}

}  // namespace game
