#include "game/board/ColorBlindHelp.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/MeshBuilder.h"
#include "engine/ui/WorldText.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

const engine::Color kBadge{0.97f, 0.97f, 0.95f};
const engine::Color kSymbol{0.08f, 0.08f, 0.11f};

bool sameBits(const engine::Color& a, const engine::Color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void ColorBlindHelp::onCreate() {
    if (!instance) {
        instance = this;
    }
    shown_ = engine::PrefStore::current().getInt(kKey, 0) == 1;
}

const engine::MeshPtr& ColorBlindHelp::discMesh() {
    if (!disc_) {
        // A thin round tablet, facing the camera: solid, so it shows from either side.
        engine::MeshBuilder b("SymbolBadge");
        engine::LatheOptions round;
        round.segments = 28;
        uint32_t first = b.vertexCount();
        b.addLathe({{0.0f, -0.02f}, {0.5f, -0.02f}, {0.5f, 0.02f}, {0.0f, 0.02f}}, round);
        b.rotateSince(first, engine::Quat::fromToRotation(Vec3::up(), Vec3::back()));
        disc_ = b.finish();
    }
    return disc_;
}

const std::string& ColorBlindHelp::symbolOf(const engine::Color& color) {
    for (const Symbol& s : symbols) {
        if (PenSlot::sameColor(s.color, color)) {
            return s.text;
        }
    }
    for (const Symbol& s : dealt_) {
        if (PenSlot::sameColor(s.color, color)) {
            return s.text;
        }
    }
    static const std::string kNone = "?";
    if (dealt_.size() >= spares.size()) {
        return kNone;
    }
    dealt_.push_back({color, spares[dealt_.size()]});
    return dealt_.back().text;
}

void ColorBlindHelp::plan(GameObject& target, const engine::Color& color, bool piece) {
    auto* r = target.getComponent<engine::MeshRenderer>();
    if (!r || !r->mesh) {
        return;
    }
    Dealt d;
    d.target = &target;
    d.piece = piece;
    PyramidGenerator* board = PyramidGenerator::instance.get();
    d.kind = board ? board->puzzleObject : PuzzleObject::CUBE;
    d.meshBox = r->mesh->bounds();
    d.firstPose = poses_.size();
    d.poseCount = engine::PoseChain::take(target.transform(), poses_);
    // Symbols are dealt in the order the board shows its colours. A row shows one colour: the
    // same colour as the last target's gets the symbol that one got, as a new look would find.
    d.color = color;
    if (!plans_.empty() && sameBits(plans_.back().color, color) &&
        PenSlot::sameColor(color, color)) {
        d.symbol = plans_.back().symbol;
    } else {
        d.symbol = symbolOf(color);
    }
    plans_.push_back(std::move(d));
}

ColorBlindHelp::Plan ColorBlindHelp::planOf(const Dealt& d) const {
    // The target as it stood when dealt: its renderer's box in world space and its pose.
    const engine::PoseChain t(poses_.data() + d.firstPose, d.poseCount);
    const engine::Bounds box = engine::MeshRenderer::boundsIn(d.meshBox, t.localToWorld());
    const Vec3 lo = box.min(), hi = box.max(), size = box.size();
    const Vec3 at = t.position();
    const PuzzleObject kind = d.kind;
    float diameter;
    Vec3 centre;
    if (d.piece) {
        // On the face turned to the camera, clear of the labels: a cube's top right corner,
        // the upper end of a stick (its labels sit in the middle), the middle of anything else.
        diameter = std::clamp(std::min(size.x, size.y) * 0.55f, 0.3f, 0.5f);
        float x = box.center.x, y = box.center.y;
        if (kind == PuzzleObject::CUBE) {
            x = hi.x - diameter * 0.55f;
            y = hi.y - diameter * 0.55f;
        } else if (kind == PuzzleObject::HEXAGON || kind == PuzzleObject::PENCIL ||
                   kind == PuzzleObject::PASTEL) {
            // A stick's face holds its two labels: the mark goes on its very end.
            diameter = std::min(diameter, 0.26f);
            y = hi.y - diameter * 0.5f;
        } else if (kind == PuzzleObject::NAIL || kind == PuzzleObject::SCREW ||
                   kind == PuzzleObject::FLATSCREW) {
            // Up the shank, clear of the slot's own mark below it.
            y = box.center.y + size.y * 0.12f;
        }
        centre = Vec3(x, y, lo.z - 0.04f);
    } else {
        // The slot's lower left corner, in front of the piece that sits in it, where it
        // covers neither the piece's labels nor its colour.
        diameter = 0.4f;
        centre = Vec3(lo.x + diameter * 0.45f, lo.y + diameter * 0.45f, lo.z - 1.1f);
    }

    // The pose the badge takes under its target: at `centre`, upright, `diameter` wide.
    Vec3 parentScale = t.lossyScale();
    Plan p;
    p.target = d.target;
    p.piece = d.piece;
    p.offset = centre - at;
    p.localPosition = t.worldToLocal().multiplyPoint3x4(centre);
    p.localRotation = t.rotation().inverse() * engine::Quat();
    p.localScale = Vec3(diameter / std::max(parentScale.x, 1e-4f),
                        diameter / std::max(parentScale.y, 1e-4f),
                        diameter / std::max(parentScale.z, 1e-4f));
    p.symbol = d.symbol;
    return p;
}

void ColorBlindHelp::make(const Plan& p) {
    GameObject& target = *p.target;
    GameObject* badge = GameObject::create("ColorSymbol", &target.transform());
    // Hidden from the start, so a hidden badge's parts are never switched on only to go off.
    badge->setActive(shown_);
    auto* disc = badge->addComponent<engine::MeshRenderer>();
    disc->mesh = discMesh();
    engine::Material m;
    m.name = "symbol badge";
    m.color = kBadge;
    m.unlit = true;
    disc->materials = {m};
    GameObject* glyph = GameObject::create("Symbol", &badge->transform());
    glyph->transform().setLocalPosition(Vec3(0, -0.03f, -0.03f));
    auto* text = glyph->addComponent<engine::WorldText>();
    text->setText(p.symbol);
    text->color = kSymbol;
    text->bold = true;
    text->fontSize = 0.78f;
    text->size = engine::Vec2(1.0f, 1.0f);

    engine::Transform& bt = badge->transform();
    bt.setLocalPosition(p.localPosition);
    bt.setLocalRotation(p.localRotation);
    bt.setLocalScale(p.localScale);
    badges_.push_back({badge,
                       p.piece ? engine::Ref<engine::Transform>(&target.transform())
                               : engine::Ref<engine::Transform>(),
                       p.offset});
}

// Most players never switch the help on: the badges (two objects each, for every piece and
// slot) are made only once it first shows.
void ColorBlindHelp::makePlanned() {
    for (const Dealt& d : plans_) {
        if (d.target) {
            make(planOf(d));
        }
    }
    plans_.clear();
    poses_.clear();
}

void ColorBlindHelp::onFrame() {
    if (marked_) {
        return;
    }
    PyramidGenerator* board = PyramidGenerator::instance.get();
    if (!board || board->pencilList.empty()) {
        return;
    }
    marked_ = true;
    plans_.reserve(board->pyramidCubeList.size() + board->pencilList.size());
    // A slot hangs under the board, a piece at the root: a few poses each.
    poses_.reserve(3 * plans_.capacity());
    for (auto& slot : board->pyramidCubeList) {
        if (PenSlot* pen = slot ? slot->getComponent<PenSlot>() : nullptr) {
            plan(*slot, pen->color, false);
        }
    }
    for (auto& piece : board->pencilList) {
        if (Draggable* d = piece ? piece->getComponent<Draggable>() : nullptr) {
            plan(*piece, d->penColor, true);
        }
    }
    if (shown_) {
        makePlanned();
    }
}

void ColorBlindHelp::onLateFrame() {
    if (!shown_) {
        return;
    }
    // A badge rides with its piece but stays upright and in front, however the piece turns.
    for (const Badge& b : badges_) {
        if (b.follows && b.object) {
            engine::Transform& t = b.object->transform();
            t.setPosition(b.follows->position() + b.offset);
            t.setRotation(engine::Quat());
        }
    }
}

void ColorBlindHelp::setShown(bool shown) {
    shown_ = shown;
    if (shown) {
        makePlanned();
    }
    for (const Badge& b : badges_) {
        if (b.object) {
            b.object->setActive(shown);
        }
    }
    if (shown) {
        onLateFrame();
    }
}

}  // namespace game
