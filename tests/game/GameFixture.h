/*
 * Gives each test a running engine and a playable level made without scene files. The test first
 * fills the description fields and LevelDef entries, then calls start(), which loads the
 * registered scene; the scene's callback is build(), which copies the description into new objects
 * and points the Ref members at them. After that the test acts through press, moveTo, release and
 * drag, each step running a frame, and inspects the board through slot, pieceIn and hold. Changing
 * the description after start() has no effect on objects already built, only on the next load.
 */
#pragma once
// A small level scene built in code for the game tests: camera, game screen with captions and
// combo bar, play controller, piece catalogue, holding slot, tutorial hand, and a list of level
// objects whose boards the tests describe. Touches go through the headless backend.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/board/TriangleCalculator.h"
#include "game/interaction/ComboBarController.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/screen/UIManager.h"
#include "kestrio/mediation/IKSMediationAd.h"

namespace gametest {

// A rewarded advert that is always ready, for the flows a rewarded advert pays for; the test
// subscribes to the show request to decide whether it pays.
struct ReadyRewardedAd : Kestrio::IKSMediationAd {
    Kestrio::KSAdType AdType() const override { return Kestrio::KSAdType::Rewarded; }
    bool IsReady() const override { return true; }
    bool IsShowing() const override { return false; }
    // Nothing to do, since IsReady is true from the start.
    void Load() override {}
};

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::PuzzleObject;
using game::PuzzleType;

// One hand-laid slot of a custom board, relative to its level object.
struct SlotDef {
    Vec3 pos;
    Vec3 euler;
    Color color = Color::white();
};

// What a level object carries: its record and its board builder's configuration.
struct LevelDef {
    PuzzleType type = PuzzleType::PYRAMID;
    PuzzleObject kind = PuzzleObject::CUBE;
    int depth = 3;
    bool custom = false;
    bool hexagon = false;
    bool textPen = false;
    bool screw = false;
    int moveCount = 0;
    float maxSeconds = 0;
    // Become slot objects under the level, added to the builder's pyramidCubeList in this order.
    std::vector<SlotDef> slots;

    // The setters return the object itself so that a level reads as one chain, such as
    // LevelDef().rows(4).moves(10). Copy the result, as showLevel does; a reference kept to a
    // chain that began with a temporary would dangle.
    LevelDef& board(PuzzleType t) {
        type = t;
        return *this;
    }
    LevelDef& pieces(PuzzleObject k) {
        kind = k;
        return *this;
    }
    LevelDef& rows(int d) {
        depth = d;
        return *this;
    }
    LevelDef& customLevel() {
        custom = true;
        return *this;
    }
    LevelDef& hexagonLevel() {
        hexagon = true;
        return *this;
    }
    LevelDef& textPenLevel() {
        textPen = true;
        return *this;
    }
    LevelDef& screwLevel() {
        screw = true;
        return *this;
    }
    LevelDef& moves(int n) {
        moveCount = n;
        return *this;
    }
    LevelDef& seconds(float s) {
        maxSeconds = s;
        return *this;
    }
    // Only appends a slot. The custom flag is separate and needs customLevel() as well.
    LevelDef& slot(const Vec3& pos, const Vec3& euler = Vec3(), const Color& c = Color::white()) {
        slots.push_back(SlotDef{pos, euler, c});
        return *this;
    }
};

class GameFixture : public testing::Test {
  public:
    static constexpr int kScene = 2;
    static inline const Vec3 kCameraPos{0.0f, 4.0f, -25.0f};
    // Every level object, and so every board builder, stands here.
    static inline const Vec3 kBoardPos{0.25f, 0.5f, 0.5f};
    // The parent is off the origin so that local and world positions of the holding slot differ:
    // its world position is (-3.5, 1, 3), while its local one is (-2, 1, 3).
    static inline const Vec3 kHoldParentPos{-1.5f, 0.0f, 0.0f};
    static inline const Vec3 kHoldLocalPos{-2.0f, 1.0f, 3.0f};

    // ---- scene description, set before start() ----
    int levelCount = 17;
    // The key is the child index under the level list; an entry at or above levelCount is never
    // built.
    std::map<int, LevelDef> levels;  // level objects not named here: depth-3 cube pyramids
    bool challenge = false;
    bool testMode = false;
    // Eight entries, parallel to maxLevelReachs in build(). chooseObject replaces entry 0 in a
    // stored copy, and useFirstRunPair changes entry 4 here.
    std::vector<int32_t> steps{0, 0, 0, 0, 3, 3, 3, 3};
    // The board builders' configured placement offset.
    Vec3 builderOffset{0.0f, 0.0f, 0.6f};
    // Rotation of the slot templates the pyramid and cube builders clone.
    Vec3 slotTemplateEuler;
    std::vector<Color> colors{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1),    Color(1, 1, 0),
                              Color(1, 0, 1), Color(0, 1, 1), Color(1, 0.5f, 0), Color(0.5f, 0, 1)};
    // No entry equals one in colors, so a tint tells both the list and the row it came from.
    std::vector<Color> textColors{Color(0.1f, 0, 0), Color(0, 0.2f, 0), Color(0, 0, 0.3f),
                                  Color(0.4f, 0, 0), Color(0, 0.5f, 0), Color(0, 0, 0.6f),
                                  Color(0.7f, 0, 0), Color(0, 0.8f, 0)};
    std::vector<std::string> penText{"row 0", "row 1", "row 2", "row 3",
                                     "row 4", "row 5", "row 6", "row 7"};
    std::vector<std::string> penText2{"two words0", "two words1", "two words2", "two words3",
                                      "two words4", "two words5", "two words6", "two words7"};
    // These greys occur in neither colour list, so a material that still has one has not been
    // tinted from them.
    static inline const Color kPieceBase{0.5f, 0.5f, 0.5f};
    static inline const Color kPieceSecond{0.25f, 0.25f, 0.25f};
    static inline const Color kSlotBase{0.9f, 0.9f, 0.9f};

    // ---- the built scene (refreshed on every load) ----
    backend::HeadlessBackend hb;
    // Holds a pointer to hb, so it must be destroyed before it. TearDown does that, and the
    // declaration order would too.
    std::unique_ptr<engine::Engine> e;
    engine::Ref<engine::Camera> cam;
    engine::Ref<game::UIManager> ui;
    engine::Ref<game::GameManager> gm;
    engine::Ref<game::LevelManager> lm;
    engine::Ref<game::TriangleCalculator> cat;
    engine::Ref<game::ComboBarController> combo;
    engine::Ref<game::PenSlot> hold;
    engine::Ref<GameObject> hand;
    engine::Ref<GameObject> levelsParent;
    engine::Ref<engine::Transform> stars;
    engine::Ref<GameObject> slotTemplates[4];
    // Counts the runs of build(): 1 after start(), one more after each reload, which lets a test
    // see that a reload took place.
    int builds = 0;

    std::filesystem::path dir;

    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the string has to be writable and
        // holds the real folder name afterwards.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        e = std::make_unique<engine::Engine>(&hb);
        // A new folder means no progress is carried over from another test.
        engine::PrefStore::open(dir);
        // The fixed seed makes random choices, and so the boards, repeat from run to run.
        engine::Random::seed(20261223);
        // Only registers the callback; nothing is built before start(). It captures this, which is
        // sound because TearDown destroys the engine while the fixture still exists.
        e->registerScene(kScene, "Level", [this](engine::Scene&) { build(); });
    }

    void TearDown() override {
        // The order matters: the engine goes while the store is still open, in case scene objects
        // use it as they are destroyed, and the store closes before its folder is removed.
        e.reset();
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }

    engine::PrefStore& store() { return engine::PrefStore::current(); }

    // Loads the scene and runs until every first-frame hook, the board builder's included, ran.
    void start() {
        e->loadScene(kScene);
        e->runFrames(2);
    }

    // Stores the progress that shows level object `index` from custom list 0.
    void chooseObject(int index) {
        // Custom list 0 maps each step to the object of the same number, so storing step 5 shows
        // level object 5. The lists have 16 entries, so index must be 0 to 15. Call this before
        // start().
        store().setInt("lvlType", 0);
        store().setInt("customLevelIndex", 0);
        // Works on a copy, so the steps that build() hands to the level manager stay as the test
        // set them.
        std::vector<int32_t> s = steps;
        s[0] = index;
        store().setString("currentStepOfLevelJson", game::LevelManager::toJson(s));
    }

    // A level object with this board, shown when the scene starts.
    void showLevel(const LevelDef& def, int index = 0) {
        // Replaces an earlier description at the same index, so only the last one given is built.
        levels[index] = def;
        chooseObject(index);
    }

    // Valid only after start(), because the instance is a board builder of the loaded scene.
    game::PyramidGenerator& gen() { return *game::PyramidGenerator::instance; }
    // An index past the end throws from at() instead of reading beyond the list.
    game::PenSlot& slot(size_t k) {
        return *gen().pyramidCubeList.at(k)->getComponent<game::PenSlot>();
    }
    // On an empty board this is 0, and lastSlot() then wraps round to the largest size_t, which
    // at() rejects with an exception.
    size_t slotCount() { return gen().pyramidCubeList.size(); }
    // The free board slot of a freshly built board: the last one.
    game::PenSlot& lastSlot() { return slot(slotCount() - 1); }
    // The slot must hold a piece: the reference is taken without a check.
    static game::Draggable& pieceIn(game::PenSlot& s) { return *s.innerDraggable; }
    // False both for a slot without a box and for one whose box is switched off.
    static bool colliderOn(game::PenSlot& s) { return s.box() && s.box()->enabled(); }

    // ---- input, through the backend ----
    Vec2 screenOf(const Vec3& world) const {
        // Uses the camera as it stands now, so the point stays right if the game has moved the
        // camera. Depth is dropped, as a touch has none.
        Vec3 p = cam->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    void press(const Vec3& world, int finger = 0) {
        // The event is queued before the frame runs so that this very frame handles it. moveTo and
        // release follow the same pattern, so no two steps of a gesture share a frame.
        hb.press(screenOf(world), finger);
        e->frame();
    }
    void moveTo(const Vec3& world, int finger = 0) {
        hb.move(screenOf(world), finger);
        e->frame();
    }
    void release(const Vec3& world, int finger = 0) {
        hb.release(screenOf(world), finger);
        e->frame();
    }
    // Picks a piece up, carries it over a world point and lets go there.
    void drag(game::Draggable& piece, const Vec3& to) {
        press(piece.transform().position());
        // A frame of its own at the target lets the game see the piece there before the finger
        // lifts.
        moveTo(to);
        release(to);
    }
    // drag() returns right after the release frame, so run this before checking where things came
    // to rest.
    void settle() { e->runFrames(40); }

    // The first-run board of depth 2 holds the apex colour in slot 0 and a row-0 piece in the
    // holding slot: two moves solve it.
    void useFirstRunPair() { steps[4] = 2; }
    // Has to come first: it moves the piece out of slot 0, which firstRunMoveTwo then fills from
    // the holding slot.
    void firstRunMoveOne() { drag(pieceIn(slot(0)), lastSlot().transform().position()); }
    void firstRunMoveTwo() { drag(pieceIn(*hold), slot(0).transform().position()); }

    // ---- scene construction ----
    static GameObject* child(const char* name, GameObject& parent) {
        return GameObject::create(name, &parent.transform());
    }

    // The table has ten entries and no bounds check, so kind must be 0 to 9. Its order must match
    // the catalogue assignments in build(): kind 3 gives the bottle cap model, and pieces[3] goes
    // to cat->bottleCap.
    static engine::ModelKind pieceModel(int kind) {
        static constexpr engine::ModelKind kModels[] = {
            engine::ModelKind::Cube,      engine::ModelKind::HexPencil,
            engine::ModelKind::Pencil,    engine::ModelKind::BottleCap,
            engine::ModelKind::Pastel,    engine::ModelKind::Bulb,
            engine::ModelKind::Nail,      engine::ModelKind::Screw,
            engine::ModelKind::FlatScrew, engine::ModelKind::Torus};
        return kModels[kind];
    }

    static engine::Material material(const char* name, const Color& c) {
        engine::Material m;
        m.name = name;
        m.color = c;
        return m;
    }

    // Pieces made here differ only in name and mesh. A null parent makes a root object.
    static GameObject* makePiece(const char* name, engine::ModelKind model, GameObject* parent) {
        GameObject* p = GameObject::create(name, parent ? &parent->transform() : nullptr);
        p->setTag(game::Draggable::kPieceTag);
        auto* r = p->addComponent<engine::MeshRenderer>();
        r->mesh = engine::ModelLibrary::get(model);
        r->materials = {material("body", kPieceBase), material("trim", kPieceSecond)};
        p->addComponent<engine::BoxCollider>();
        p->addComponent<game::Draggable>();
        // The pointer lies 0.8 along the piece's +z and the hand anchor 0.5 along its -z, so
        // neither can be mistaken for the other or for the piece's own origin.
        child("DropPointer", *p)->transform().setLocalPosition(Vec3(0, 0, 0.8f));
        child("Label1", *p)->addComponent<engine::WorldText>();
        child("Label2", *p)->addComponent<engine::WorldText>();
        child("HandAnchor", *p)->transform().setLocalPosition(Vec3(0, 0, -0.5f));
        return p;
    }

    static GameObject* makeSlot(const char* name, engine::ModelKind model, GameObject* parent) {
        GameObject* s = GameObject::create(name, parent ? &parent->transform() : nullptr);
        auto* r = s->addComponent<engine::MeshRenderer>();
        r->mesh = engine::ModelLibrary::get(model);
        r->materials = {material("rim", kSlotBase), material("floor", Color::gray()),
                        material("third", Color::black())};
        auto* box = s->addComponent<engine::BoxCollider>();
        // Taken from the mesh, which must be set by now, so the collider fits whichever slot model
        // was asked for.
        box->size = r->mesh->bounds().size();
        box->center = r->mesh->bounds().center;
        s->addComponent<game::PenSlot>();
        return s;
    }

    // Custom list c names level object (i + 3c) mod 16 at step i; list 0 is the identity.
    static std::vector<int32_t> customList(int c) {
        // With c = 1, step 0 names object 3 and step 13 wraps round to object 0. Each list holds 0
        // to 15 once, and lists 0 to 3 disagree at every step, so using the wrong list shows up as
        // the wrong level.
        std::vector<int32_t> list;
        for (int i = 0; i < 16; ++i) {
            list.push_back((i + 3 * c) % 16);
        }
        return list;
    }

    static engine::Text* label(const char* name, GameObject& parent) {
        return child(name, parent)->addComponent<engine::Text>();
    }

    void build() {
        // Held until build() returns, because many fields are filled in only after addComponent
        // and objects refer to others made further down.
        engine::Engine::DeferCreation batch;
        ++builds;

        GameObject* camObj = GameObject::create("Main Camera");
        camObj->setTag(engine::Camera::kMainTag);
        cam = camObj->addComponent<engine::Camera>();
        cam->fieldOfView = 40.0f;
        camObj->transform().setPosition(kCameraPos);

        GameObject* screen = GameObject::create("GameScreen");
        ui = screen->addComponent<game::UIManager>();
        ui->currentLevelText = label("LevelText", *screen);
        ui->winPanelCurrentText = label("WinLevelText", *screen);
        ui->failPanelCurrentText = label("FailLevelText", *screen);
        ui->totalDiamondText = label("DiamondText", *screen);
        GameObject* comboObj = child("ComboBar", *screen);
        combo = comboObj->addComponent<game::ComboBarController>();
        combo->comboText = label("ComboText", *comboObj);
        combo->bar = child("Bar", *comboObj)->addComponent<engine::Image>();
        combo->indicator = child("Indicator", *comboObj)->addComponent<engine::Image>();
        hand = child("TutorialHand", *screen);
        // Starts hidden; every board builder below gets this same hand, so a test can watch it
        // through the hand member.
        hand->setActive(false);

        GameObject* gmObj = GameObject::create("GameManager");
        gm = gmObj->addComponent<game::GameManager>();
        gm->isChallengeLevel = challenge;
        gm->moveLeftText = label("MoveText", *gmObj);
        gm->moveCountFill = child("MoveFill", *gmObj)->addComponent<engine::Image>();
        GameObject* starsObj = child("Stars", *gmObj);
        stars = &starsObj->transform();
        gm->stars = stars;
        for (int i = 0; i < 4; ++i) {
            child("Star", *starsObj)->setActive(false);
        }

        GameObject* templates = GameObject::create("Templates");
        // The inactive parent keeps the templates out of the running scene while they still serve
        // as sources for clones.
        templates->setActive(false);
        static constexpr engine::ModelKind kSlotModels[] = {
            engine::ModelKind::CubeSlot, engine::ModelKind::Bottle, engine::ModelKind::HexSlot,
            engine::ModelKind::PencilSlot};
        for (int i = 0; i < 4; ++i) {
            slotTemplates[i] = makeSlot("SlotTemplate", kSlotModels[i], templates);
            slotTemplates[i]->transform().setEulerAngles(slotTemplateEuler);
        }
        std::vector<GameObject*> pieces;
        for (int k = 0; k < game::kPuzzleObjectCount; ++k) {
            pieces.push_back(makePiece("PieceTemplate", pieceModel(k), templates));
        }
        GameObject* catObj = GameObject::create("Catalogue");
        cat = catObj->addComponent<game::TriangleCalculator>();
        // The index is the piece kind from pieceModel(). Some fields hold a model other than their
        // name suggests: pencil gets the cube piece and pencilCap the pencil one.
        cat->pencil = pieces[0];
        cat->hexagonPencil = pieces[1];
        cat->pencilCap = pieces[2];
        cat->bottleCap = pieces[3];
        cat->PastelPen = pieces[4];
        cat->LightBulb = pieces[5];
        cat->WoodNail = pieces[6];
        cat->woodScrew = pieces[7];
        cat->woodScrewFlat = pieces[8];
        cat->torus = pieces[9];
        // Bottle rows carry their own slot and cap, told apart by their first material's name.
        for (int r = 0; r < 8; ++r) {
            GameObject* bottle = makeSlot("BottleRow", engine::ModelKind::Bottle, templates);
            bottle->transform().setEulerAngles(slotTemplateEuler);
            bottle->getComponent<engine::MeshRenderer>()->materials[0].name =
                "bottle " + std::to_string(r);
            GameObject* cap = makePiece("CapRow", engine::ModelKind::BottleCap, templates);
            cap->getComponent<engine::MeshRenderer>()->materials[0].name =
                "cap " + std::to_string(r);
            cat->bottles.emplace_back(bottle);
            cat->bottleCaps.emplace_back(cap);
        }

        GameObject* holdParent = GameObject::create("HoldArea");
        holdParent->transform().setPosition(kHoldParentPos);
        GameObject* holdObj = makeSlot("HoldingSlot", engine::ModelKind::CubeSlot, holdParent);
        holdObj->transform().setLocalPosition(kHoldLocalPos);
        hold = holdObj->getComponent<game::PenSlot>();
        // The one slot given this flag here; its transform is also every builder's emptyArea.
        hold->isEmptySlot = true;

        GameObject* list = GameObject::create("Levels");
        levelsParent = list;
        for (int i = 0; i < levelCount; ++i) {
            GameObject* lvl = child("Level", *list);
            // All level objects stand at the same point, so they start inactive and the level
            // manager picks from the list.
            lvl->setActive(false);
            lvl->transform().setPosition(kBoardPos);
            // Looking up with count() first keeps operator[] from adding default entries to the
            // test's map.
            LevelDef def = levels.count(i) ? levels[i] : LevelDef{};
            auto* s = lvl->addComponent<game::LevelSettings>();
            s->CameraPos = kCameraPos;
            s->MoveCount = def.moveCount;
            s->isCustomLevel = def.custom;
            s->isHexagonLevel = def.hexagon;
            s->isTextPenLevel = def.textPen;
            s->isScrewLevel = def.screw;
            s->MaxGameSecond = def.maxSeconds;
            auto* g = lvl->addComponent<game::PyramidGenerator>();
            g->puzzleType = def.type;
            g->puzzleObject = def.kind;
            g->pyramidDepth = def.depth;
            g->placementOffset = builderOffset;
            for (auto& t : slotTemplates) {
                g->colons.emplace_back(t.get());
            }
            g->emptyArea = &holdObj->transform();
            g->colorList = colors;
            g->textColorList = textColors;
            g->penText = penText;
            g->penText2 = penText2;
            for (int d = 0; d < 8; ++d) {
                // Entry d sits d units further back, and the x offset marks the list: for d = 3
                // the three positions are (0, 4, -28), (0.1, 4, -28) and (-0.1, 4, -28).
                float back = -static_cast<float>(d);
                g->camPosList.push_back(kCameraPos + Vec3(0, 0, back));
                g->camPosListBottle.push_back(kCameraPos + Vec3(0.1f, 0, back));
                g->camPosListPencil.push_back(kCameraPos + Vec3(-0.1f, 0, back));
            }
            g->tutorHand = &hand->transform();
            for (size_t k = 0; k < def.slots.size(); ++k) {
                const SlotDef& sd = def.slots[k];
                GameObject* so = makeSlot("HandLaidSlot", engine::ModelKind::HexSlot, lvl);
                so->transform().setLocalPosition(sd.pos);
                so->transform().setLocalEulerAngles(sd.euler);
                so->getComponent<game::PenSlot>()->color = sd.color;
                auto& mats = so->getComponent<engine::MeshRenderer>()->materials;
                for (size_t m = 0; m < mats.size(); ++m) {
                    // The name records where a material started, so a test can follow it if
                    // materials are swapped: "slot 1 mat 2" is the third material of the second
                    // slot.
                    mats[m].name = "slot " + std::to_string(k) + " mat " + std::to_string(m);
                }
                g->pyramidCubeList.emplace_back(so);
            }
        }

        GameObject* lmObj = GameObject::create("LevelManager");
        lm = lmObj->addComponent<game::LevelManager>();
        lm->levelsParent = list;
        lm->testMode = testMode;
        lm->gameManager = gm.get();
        // With a smaller levelCount there is no such child to fetch, and proceduralGenerator stays
        // unset.
        if (levelCount > game::LevelManager::kProceduralLevel) {
            lm->proceduralGenerator = list->transform()
                                          .child(game::LevelManager::kProceduralLevel)
                                          ->gameObject()
                                          .getComponent<game::PyramidGenerator>();
        }
        lm->maxLevelReachs = {15, 15, 15, 15, 7, 7, 7, 7};
        lm->currentStepOfLevel = steps;
        lm->hexalvlpen = customList(0);
        lm->hexapencustom = customList(1);
        lm->hexalvlhexapen = customList(2);
        lm->pencustom = customList(3);
    }
};

// A case description as a test name: letters and digits, words joined in camel case.
inline std::string testName(const std::string& text) {
    // For example, "two words-3d" becomes "TwoWords3d". Separators vanish, so "a b" and "a-b" both
    // give "AB"; case names must differ in more than punctuation, as GoogleTest wants unique
    // names.
    std::string out;
    bool upper = true;
    for (char c : text) {
        // The cast matters because isalnum and toupper are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

// Table cases print as their names; test files bring this in with `using gametest::PrintTo;`.
template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
// The constraint leaves types without a string-like name to GoogleTest's own printer.
// Argument-dependent lookup searches the namespace of the case type, not this one, which is why
// the using line is needed.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// q and -q are the same rotation, so the sign of the dot product is ignored. Both must be unit
// quaternions. The dot is the cosine of half the angle between them, so the default tolerance lets
// through about 5 degrees.
inline bool sameRotation(const engine::Quat& a, const engine::Quat& b, float tol = 1e-3f) {
    return std::abs(std::abs(engine::Quat::dot(a, b)) - 1.0f) < tol;
}

// Compares the straight-line distance, not each axis, and a distance equal to tol already fails.
inline bool near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    return (a - b).length() < tol;
}

// Alpha counts too, so a faded copy of a colour is a different colour.
inline bool sameColor(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f &&
           std::abs(a.b - b.b) < 1e-6f && std::abs(a.a - b.a) < 1e-6f;
}

}  // namespace gametest
