// Layout, colours, labels and turns of the pyramid, square and hand-laid boards.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LogCapture.h"
#include "engine/input/Key.h"
#include "engine/tween/Tweens.h"
#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using engine::Quat;

// Shared helpers for the generated and hand-laid boards. The expect helpers only read the built
// board, so a test calls them after showLevel() and start().
class BoardBuilderTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fresh store leaves the tutorial on, which would reverse the pieces and show the hand.
        // The flag has to be 0 before a test calls start().
        store().setInt("isTutorial", 0);
    }

    // The spacing of a board follows the size of its slot template, so tests measure it from the
    // template's world bounds instead of writing the number down. `colon` is an index into
    // slotTemplates.
    float templateHeight(int colon) {
        return slotTemplates[colon]->getComponent<engine::MeshRenderer>()->worldBounds().size().y;
    }
    float templateWidth(int colon) {
        return slotTemplates[colon]->getComponent<engine::MeshRenderer>()->worldBounds().size().x;
    }
    // Dereferences the component without a check, so the object must carry a MeshRenderer.
    static engine::MeshRenderer& rendererOf(GameObject& o) {
        return *o.getComponent<engine::MeshRenderer>();
    }
    // `child` is the index among the piece's direct children. The two texts sit at 1 and 2, and
    // each must have a WorldText.
    static std::string labelText(game::Draggable& piece, int child) {
        return piece.transform()
            .child(child)
            ->gameObject()
            .getComponent<engine::WorldText>()
            ->text();
    }
    static Color labelColor(game::Draggable& piece, int child) {
        return piece.transform()
            .child(child)
            ->gameObject()
            .getComponent<engine::WorldText>()
            ->color;
    }
    // The row whose colour a piece carries, or -1.
    int rowOf(const Color& c) {
        // The first match wins, so rows can be told apart only while the entries of `colors`
        // differ from one another.
        for (size_t r = 0; r < colors.size(); ++r) {
            if (sameColor(colors[r], c)) {
                return static_cast<int>(r);
            }
        }
        return -1;
    }
    // `k` is the place in pencilList once the builder has ordered it, not the order in which the
    // pieces were made. An index past the end throws from at().
    game::Draggable& piece(size_t k) {
        return *gen().pencilList.at(k)->getComponent<game::Draggable>();
    }
    // Every piece but the last lies in the slot of its index; the last in the holding slot.
    void expectSeated() {
        size_t n = gen().pencilList.size();
        // An ASSERT in a helper returns from the helper only. The test that called it is marked as
        // failed but carries on with its next line.
        ASSERT_EQ(n, slotCount());
        const Vec3 offset = gen().placementOffset;
        // Written as k + 1 < n because n is unsigned: for an empty list n - 1 would wrap round to
        // a huge bound.
        for (size_t k = 0; k + 1 < n; ++k) {
            SCOPED_TRACE(k);
            game::PenSlot& s = slot(k);
            EXPECT_EQ(s.innerDraggable.get(), &piece(k));
            EXPECT_FALSE(s.isEmpty);
            // The collider goes with isEmpty: off on a filled slot, on for the free one. The
            // holding slot follows the same rule below.
            EXPECT_FALSE(colliderOn(s));
            EXPECT_EQ(piece(k).prevSlot.get(), &s.transform());
            // The offset is subtracted, not added. With an offset of (0, 0, 0.7), a slot at z 0.5
            // has its piece at z -0.2.
            EXPECT_TRUE(near(piece(k).transform().position(), s.transform().position() - offset));
        }
        // There are as many pieces as board slots, and one piece starts in the holding slot, so
        // exactly one board slot is left free, and it is the last.
        game::PenSlot& last = lastSlot();
        EXPECT_TRUE(last.isEmpty);
        EXPECT_TRUE(colliderOn(last));
        EXPECT_FALSE(last.innerDraggable);
        game::Draggable& held = piece(n - 1);
        EXPECT_EQ(hold->innerDraggable.get(), &held);
        EXPECT_FALSE(hold->isEmpty);
        EXPECT_FALSE(colliderOn(*hold));
        EXPECT_EQ(held.prevSlot.get(), &hold->transform());
        EXPECT_TRUE(near(held.transform().position(), hold->transform().position() - offset));
    }
    // Each piece carries one row's colour on material slot `tint`, that row's labels, and the
    // given number of pieces per row.
    void expectRowsOfPieces(int tint, const std::vector<int>& perRow) {
        std::vector<int> count(colors.size(), 0);
        for (auto& obj : gen().pencilList) {
            auto& p = *obj->getComponent<game::Draggable>();
            int r = rowOf(p.penColor);
            // This must come before the count is touched: a colour that matches no row gives -1,
            // which would turn into a huge index after the cast.
            ASSERT_GE(r, 0);
            ++count[static_cast<size_t>(r)];
            auto& mats = rendererOf(*obj).materials;
            // The tint is on material 0 or 1, and 1 - tint picks the other, which must still have
            // its original colour. For tint 0 that is material 1 with kPieceSecond; for tint 1 it
            // is material 0 with kPieceBase.
            EXPECT_TRUE(sameColor(mats[static_cast<size_t>(tint)].color, p.penColor));
            EXPECT_TRUE(sameColor(mats[static_cast<size_t>(1 - tint)].color,
                                  tint == 0 ? kPieceSecond : kPieceBase));
            EXPECT_EQ(labelText(p, 1), penText[static_cast<size_t>(r)]);
            std::string lines = penText2[static_cast<size_t>(r)];
            // The second label shows one word per line, so each space of the source text is
            // expected as a line break.
            std::replace(lines.begin(), lines.end(), ' ', '\n');
            EXPECT_EQ(labelText(p, 2), lines);
            EXPECT_TRUE(sameColor(labelColor(p, 1), textColors[static_cast<size_t>(r)]));
            EXPECT_TRUE(sameColor(labelColor(p, 2), textColors[static_cast<size_t>(r)]));
        }
        // Only the rows listed in perRow are compared. The callers' numbers add up to the slot
        // count, such as 3 + 2 + 1 = 6, so a piece with the colour of some further row would leave
        // a listed row short.
        for (size_t r = 0; r < perRow.size(); ++r) {
            EXPECT_EQ(count[r], perRow[r]) << "row " << r;
        }
    }
};

TEST_F(BoardBuilderTest, PyramidOfDepthThreeIsCentredRowsOfOneColourEach) {
    // The level has to be chosen before start(), because start() is what builds the board from it.
    showLevel(LevelDef().rows(3));
    start();
    ASSERT_TRUE(gen().built());
    const float s = templateHeight(0);
    const Vec3 c = kBoardPos;
    // Slot j of row r lies at x = c.x + (j - (2 - r) / 2) * s and y = c.y + r * s. Row 1 therefore
    // starts at -s / 2, and the single slot of row 2 is back at the centre.
    const Vec3 expected[] = {{c.x - s, c.y, c.z},         {c.x, c.y, c.z},
                             {c.x + s, c.y, c.z},         {c.x - s / 2, c.y + s, c.z},
                             {c.x + s / 2, c.y + s, c.z}, {c.x, c.y + 2 * s, c.z}};
    ASSERT_EQ(slotCount(), 6u);
    const int rowOfSlot[] = {0, 0, 0, 1, 1, 2};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(near(slot(k).transform().position(), expected[k]));
        Color want = colors[static_cast<size_t>(rowOfSlot[k])];
        EXPECT_TRUE(sameColor(slot(k).color, want));
        EXPECT_TRUE(sameColor(rendererOf(slot(k).gameObject()).materials[0].color, want));
    }
    ASSERT_EQ(gen().penSlotList.size(), 3u);
    // `k` is not reset between rows: the nested lists, read row by row, must give the same slots
    // in the same order as the flat numbering.
    size_t k = 0;
    for (size_t r = 0; r < 3; ++r) {
        ASSERT_EQ(gen().penSlotList[r].size(), 3 - r);
        for (auto& ps : gen().penSlotList[r]) {
            EXPECT_EQ(ps.get(), &slot(k++));
        }
    }
    expectSeated();
    expectRowsOfPieces(1, {3, 2, 1});
    // With the tutorial flag at 0 the hand must stay hidden.
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(BoardBuilderTest, PyramidOfDepthFiveSpansTwoSpacingsEachSide) {
    showLevel(LevelDef().rows(5));
    start();
    const float s = templateHeight(0);
    const Vec3 c = kBoardPos;
    ASSERT_EQ(slotCount(), 15u);
    EXPECT_TRUE(near(slot(0).transform().position(), Vec3(c.x - 2 * s, c.y, c.z)));
    EXPECT_TRUE(near(slot(4).transform().position(), Vec3(c.x + 2 * s, c.y, c.z)));
    EXPECT_TRUE(near(slot(5).transform().position(), Vec3(c.x - 1.5f * s, c.y + s, c.z)));
    EXPECT_TRUE(near(slot(14).transform().position(), Vec3(c.x, c.y + 4 * s, c.z)));
    expectSeated();
    expectRowsOfPieces(1, {5, 4, 3, 2, 1});
}

TEST_F(BoardBuilderTest, HexagonPyramidSpacesByWidthAndTintsTheBody) {
    showLevel(LevelDef().pieces(PuzzleObject::HEXAGON).rows(3));
    start();
    // Hexagons use nine tenths of the template's width, not its height, and the same spacing
    // serves across and upwards. Slot 3 is the first of row 1, so it sits half a spacing right of
    // slot 0 and a whole one above it.
    const float s = 0.9f * templateWidth(2);
    EXPECT_TRUE(
        near(slot(1).transform().position() - slot(0).transform().position(), Vec3(s, 0, 0)));
    EXPECT_TRUE(
        near(slot(3).transform().position() - slot(0).transform().position(), Vec3(s / 2, s, 0)));
    // Compares the mesh handles, so the slot must share the template's mesh and not merely have an
    // equal one.
    EXPECT_EQ(rendererOf(slot(0).gameObject()).mesh, rendererOf(*slotTemplates[2]).mesh);
    expectSeated();
    expectRowsOfPieces(0, {3, 2, 1});
}

// In a bottle pyramid the row shows in which template is used, while the materials keep their
// colours. The row colour is found only in the slot's `color` and the piece's `penColor`, so
// expectRowsOfPieces(), which wants a tinted material, does not apply here.
TEST_F(BoardBuilderTest, BottlePyramidUsesEachRowsTemplatesAndKeepsTheirColours) {
    showLevel(LevelDef().pieces(PuzzleObject::BOTTLE).rows(3));
    start();
    ASSERT_TRUE(gen().built());
    const int rowOfSlot[] = {0, 0, 0, 1, 1, 2};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        auto& mat = rendererOf(slot(k).gameObject()).materials[0];
        EXPECT_EQ(mat.name, "bottle " + std::to_string(rowOfSlot[k]));
        EXPECT_TRUE(sameColor(mat.color, kSlotBase));
        EXPECT_TRUE(sameColor(slot(k).color, colors[static_cast<size_t>(rowOfSlot[k])]));
    }
    for (auto& obj : gen().pencilList) {
        auto& p = *obj->getComponent<game::Draggable>();
        int r = rowOf(p.penColor);
        ASSERT_GE(r, 0);
        EXPECT_EQ(rendererOf(*obj).materials[0].name, "cap " + std::to_string(r));
        EXPECT_TRUE(sameColor(rendererOf(*obj).materials[0].color, kPieceBase));
        EXPECT_TRUE(sameColor(rendererOf(*obj).materials[1].color, kPieceSecond));
    }
    expectSeated();
}

// One kind of piece on one kind of board. The two function pointers turn a slot's Euler angles
// into the angles expected of a piece, so each table row states its rule by name.
struct TurnCase {
    const char* name;
    PuzzleObject kind;
    PuzzleType type;
    // Expected turn of a piece in a board slot and of the held piece, from the slot angles e.
    Vec3 (*board)(const Vec3& e);
    Vec3 (*held)(const Vec3& e);
};

class Turns : public BoardBuilderTest, public testing::WithParamInterface<TurnCase> {};

Vec3 same(const Vec3& e) {
    return e;
}
Vec3 negated(const Vec3& e) {
    return e * -1.0f;
}
// The slot's own y angle is dropped: (10, 20, 30) becomes (-10, 180, -30).
Vec3 bottleTurn(const Vec3& e) {
    return Vec3(-e.x, 180, -e.z);
}

// In the pencil square the two rules differ: pieces on the board are negated while the held one
// keeps the slot's angles. The other rows use one rule for both.
const TurnCase kTurnCases[] = {
    {"cube pyramid", PuzzleObject::CUBE, PuzzleType::PYRAMID, negated, negated},
    {"hexagon pyramid", PuzzleObject::HEXAGON, PuzzleType::PYRAMID, negated, negated},
    {"torus pyramid", PuzzleObject::TORUS, PuzzleType::PYRAMID, negated, negated},
    {"pencil pyramid", PuzzleObject::PENCIL, PuzzleType::PYRAMID, same, same},
    {"bottle pyramid", PuzzleObject::BOTTLE, PuzzleType::PYRAMID, bottleTurn, bottleTurn},
    {"cube square", PuzzleObject::CUBE, PuzzleType::CUBE, negated, negated},
    {"pencil square", PuzzleObject::PENCIL, PuzzleType::CUBE, negated, same},
};

TEST_P(Turns, PiecesTakeTheSlotAnglesByKind) {
    const TurnCase& c = GetParam();
    // Set before the board is built, so that the slots take it on. Three different non-zero angles
    // make a swapped, dropped or unsigned axis show up.
    slotTemplateEuler = Vec3(10, 20, 30);
    showLevel(LevelDef().board(c.type).pieces(c.kind).rows(3));
    start();
    ASSERT_TRUE(gen().built());
    size_t n = gen().pencilList.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        SCOPED_TRACE(k);
        // The angles are read back from the slot, and the results are compared as rotations, since
        // different Euler triples can mean the same turn: -10 degrees and 350 degrees, for
        // example.
        Vec3 e = slot(k).transform().eulerAngles();
        EXPECT_TRUE(sameRotation(piece(k).transform().rotation(), Quat::fromEuler(c.board(e))));
    }
    // The held piece is turned by the angles of board slot 0, not by those of the holding slot it
    // lies in.
    Vec3 e0 = slot(0).transform().eulerAngles();
    EXPECT_TRUE(sameRotation(piece(n - 1).transform().rotation(), Quat::fromEuler(c.held(e0))));
    // The turns differ, so the table is not vacuous.
    EXPECT_FALSE(sameRotation(Quat::fromEuler(e0), Quat::fromEuler(e0 * -1.0f)));
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised case. The
// names in the table contain spaces, so they go through testName() first.
INSTANTIATE_TEST_SUITE_P(Cases, Turns, testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return testName(info.param.name); });

// The left edge does not depend on the depth. At depth 3 the columns lie at -2s, -s and 0, so the
// board is not centred on kBoardPos as a pyramid is.
TEST_F(BoardBuilderTest, SquareBoardStartsTwoSpacingsLeftWhateverTheDepth) {
    showLevel(LevelDef().board(PuzzleType::CUBE).rows(3));
    start();
    ASSERT_TRUE(gen().built());
    const float s = templateHeight(0);
    const Vec3 c = kBoardPos;
    ASSERT_EQ(slotCount(), 9u);
    for (size_t r = 0; r < 3; ++r) {
        for (size_t j = 0; j < 3; ++j) {
            // Slots are numbered along each row from the bottom up: row 1, column 2 is slot 1 * 3
            // + 2 = 5.
            size_t k = r * 3 + j;
            SCOPED_TRACE(k);
            EXPECT_TRUE(
                near(slot(k).transform().position(), Vec3(c.x - 2 * s + s * static_cast<float>(j),
                                                          c.y + s * static_cast<float>(r), c.z)));
            EXPECT_TRUE(sameColor(slot(k).color, colors[r]));
        }
    }
    ASSERT_EQ(gen().penSlotList.size(), 3u);
    expectSeated();
    expectRowsOfPieces(1, {3, 3, 3});
    // A square board leaves the holding slot where the scene put it.
    EXPECT_TRUE(near(hold->transform().localPosition(), kHoldLocalPos));
}

TEST_F(BoardBuilderTest, HexagonAndBottleSquaresTintTheBody) {
    for (PuzzleObject kind : {PuzzleObject::HEXAGON, PuzzleObject::BOTTLE}) {
        SCOPED_TRACE(game::puzzleObjectName(kind));
        // Each kind needs a fresh scene within one test body. The framework has already run
        // SetUp() once and will run TearDown() once at the end, so tearing down first keeps the
        // calls paired. SetUp() also stores the tutorial flag again.
        TearDown();
        SetUp();
        showLevel(LevelDef().board(PuzzleType::CUBE).pieces(kind).rows(3));
        start();
        // Squares are spaced by the template's height, and here the bottle has the factor 0.9
        // while the hexagon has 1, unlike the hexagon pyramid with 0.9 of the width. Slot 3 lies
        // straight above slot 0, with no half step.
        const int colon = kind == PuzzleObject::HEXAGON ? 2 : 1;
        const float s = (kind == PuzzleObject::HEXAGON ? 1.0f : 0.9f) * templateHeight(colon);
        EXPECT_TRUE(
            near(slot(1).transform().position() - slot(0).transform().position(), Vec3(s, 0, 0)));
        EXPECT_TRUE(
            near(slot(3).transform().position() - slot(0).transform().position(), Vec3(0, s, 0)));
        for (size_t k = 0; k < slotCount(); ++k) {
            auto& mat = rendererOf(slot(k).gameObject()).materials[0];
            EXPECT_EQ(mat.name, "rim");  // the level's slot template, bottles included
            EXPECT_TRUE(sameColor(mat.color, slot(k).color));
        }
        expectSeated();
        expectRowsOfPieces(0, {3, 3, 3});
    }
}

TEST_F(BoardBuilderTest, PencilLevelPlacesTheCameraAndItsOffsets) {
    showLevel(LevelDef().pieces(PuzzleObject::PENCIL).rows(4));
    start();
    // Depth 4 takes entry 2 of the pencil camera list.
    EXPECT_TRUE(near(cam->transform().position(), gen().camPosListPencil[2]));
    EXPECT_TRUE(sameRotation(cam->transform().rotation(), Quat::identity()));
    // These two compare addresses: the builder must point at the catalogue's cap and at template 3
    // themselves, not at copies.
    EXPECT_EQ(gen().pyramidPuzzlePiece.get(), cat->pencilCap.get());
    EXPECT_EQ(gen().pyramidColon.get(), slotTemplates[3].get());
    EXPECT_TRUE(near(gen().placementOffset, Vec3(0, 0, 0.7f)));
}

TEST_F(BoardBuilderTest, TheCubeOffsetLosesItsSideShiftOnlyOnCustomLevels) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        TearDown();
        SetUp();
        // The x part must not be zero, or its loss on custom levels could not be seen. The
        // expected offset goes from (0.3, 0.1, 0.6) to (0, 0.1, 0.6), and expectSeated() then
        // checks that the pieces really use it.
        builderOffset = Vec3(0.3f, 0.1f, 0.6f);
        LevelDef def = LevelDef().rows(3);
        // `custom` is a flag of its own, apart from the board type: this level is still a
        // generated pyramid.
        def.custom = custom;
        showLevel(def);
        start();
        EXPECT_TRUE(near(gen().placementOffset, Vec3(custom ? 0.0f : 0.3f, 0.1f, 0.6f)));
        expectSeated();
    }
}

// `group` is the number of consecutive slots that share a text. The piece made for slot 7 gets
// text 0 with groups of 8 and text 2 with groups of 3.
struct LabelCase {
    const char* name;
    bool hexagon;
    int slots;
    int group;  // 0: every piece shows the first text
};

class CustomLabels : public BoardBuilderTest, public testing::WithParamInterface<LabelCase> {};

const LabelCase kLabelCases[] = {
    {"eight per text", false, 24, 8},
    {"hexagon level of 24 slots", true, 24, 3},
    {"hexagon level of 7 slots", true, 7, 0},
};

TEST_P(CustomLabels, CubePiecesTakeTheirGroupsTexts) {
    const LabelCase& c = GetParam();
    LevelDef def = LevelDef().board(PuzzleType::CUSTOM);
    def.hexagon = c.hexagon;
    // A distinct colour per slot tells which slot each shuffled piece was made for.
    for (int k = 0; k < c.slots; ++k) {
        // Lays rows of six: slot 7 goes to column 1 of row 1, at (-1.95, 1.3). The red part k / 32
        // is exact in a float and stays below 1 for up to 24 slots, so multiplying by 32 gives the
        // slot number back.
        def.slot(
            Vec3(-3.25f + 1.3f * static_cast<float>(k % 6), 1.3f * static_cast<float>(k / 6), 0),
            Vec3(), Color(static_cast<float>(k) / 32.0f, 0.5f, 0.25f));
    }
    showLevel(def);
    start();
    ASSERT_TRUE(gen().built());
    ASSERT_EQ(gen().pencilList.size(), static_cast<size_t>(c.slots));
    // A hand-laid board has no rows; its slots all go into a single list.
    ASSERT_EQ(gen().penSlotList.size(), 1u);
    EXPECT_EQ(gen().penSlotList[0].size(), static_cast<size_t>(c.slots));
    for (auto& obj : gen().pencilList) {
        auto& p = *obj->getComponent<game::Draggable>();
        int made = static_cast<int>(std::lround(p.penColor.r * 32.0f));
        size_t t = c.group == 0 ? 0 : static_cast<size_t>(made / c.group);
        SCOPED_TRACE(made);
        EXPECT_EQ(labelText(p, 1), penText[t]);
        std::string lines = penText2[t];
        std::replace(lines.begin(), lines.end(), ' ', '\n');
        EXPECT_EQ(labelText(p, 2), lines);
        // Labels on hand-laid boards are white, where the generated boards use the row's entry in
        // textColors.
        EXPECT_TRUE(sameColor(labelColor(p, 1), Color::white()));
    }
    expectSeated();
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomLabels, testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return testName(info.param.name); });

// Says where the slot colour ends up for one kind of piece, with the level's screw flag as a
// second input.
struct TintCase {
    const char* name;
    PuzzleObject kind;
    bool screw;
    int pieceSlot;  // material slot of the piece that takes the slot colour
    int slotSlot;   // material slot of the slot that takes it too, or -1
};

class CustomTints : public BoardBuilderTest, public testing::WithParamInterface<TintCase> {};

// The screw flag overrides the kind: nail and cube tint material 1 on an ordinary level but
// material 0 on a screw level. Only the bulb and torus rows expect the slot to be tinted too.
const TintCase kTintCases[] = {
    {"cube", PuzzleObject::CUBE, false, 1, -1},
    {"pencil", PuzzleObject::PENCIL, false, 1, -1},
    {"nail", PuzzleObject::NAIL, false, 1, -1},
    {"screw", PuzzleObject::SCREW, false, 1, -1},
    {"flat screw", PuzzleObject::FLATSCREW, false, 1, -1},
    {"hexagon", PuzzleObject::HEXAGON, false, 0, -1},
    {"bottle", PuzzleObject::BOTTLE, false, 0, -1},
    {"pastel", PuzzleObject::PASTEL, false, 0, -1},
    {"bulb", PuzzleObject::BULB, false, 0, 1},
    {"torus", PuzzleObject::TORUS, false, 0, 0},
    {"nail on a screw level", PuzzleObject::NAIL, true, 0, -1},
    {"cube on a screw level", PuzzleObject::CUBE, true, 0, -1},
};

TEST_P(CustomTints, TheSlotColourGoesOnTheKindsMaterial) {
    const TintCase& c = GetParam();
    LevelDef def = LevelDef().board(PuzzleType::CUSTOM).pieces(c.kind);
    def.screw = c.screw;
    const Color slotColours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
    for (int k = 0; k < 4; ++k) {
        def.slot(Vec3(-2.0f + 1.4f * static_cast<float>(k), 0, 0), Vec3(), slotColours[k]);
    }
    showLevel(def);
    start();
    ASSERT_TRUE(gen().built());
    const size_t tint = static_cast<size_t>(c.pieceSlot);
    std::vector<int> used(4, 0);
    for (auto& obj : gen().pencilList) {
        auto& p = *obj->getComponent<game::Draggable>();
        auto& mats = rendererOf(*obj).materials;
        EXPECT_TRUE(sameColor(mats[tint].color, p.penColor));
        EXPECT_TRUE(sameColor(mats[1 - tint].color, tint == 0 ? kPieceSecond : kPieceBase));
        for (int k = 0; k < 4; ++k) {
            used[static_cast<size_t>(k)] += sameColor(p.penColor, slotColours[k]) ? 1 : 0;
        }
    }
    // The pieces may come in any order, so colours are counted instead of matched by index. One
    // use of each means that no slot's colour was lost or given to two pieces.
    EXPECT_EQ(used, (std::vector<int>{1, 1, 1, 1}));
    for (size_t k = 0; k < slotCount(); ++k) {
        auto& mats = rendererOf(slot(k).gameObject()).materials;
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(m);
            // The colours the three slot materials start with. With slotSlot at -1 no `m` matches,
            // so all three must be unchanged, which catches a tint that lands on the wrong
            // material.
            Color before = m == 0 ? kSlotBase : m == 1 ? Color::gray() : Color::black();
            Color want = m == c.slotSlot ? slot(k).color : before;
            EXPECT_TRUE(sameColor(mats[static_cast<size_t>(m)].color, want));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomTints, testing::ValuesIn(kTintCases),
                         [](const auto& info) { return testName(info.param.name); });

// `sign` multiplies the slot's Euler angles: 1 means the piece turns as its slot does, -1 means
// each angle is negated.
struct SignCase {
    const char* name;
    PuzzleObject kind;
    bool custom, textPen, hexagon;
    float sign;
};

class CustomTurns : public BoardBuilderTest, public testing::WithParamInterface<SignCase> {};

// Among these cases a plus sign needs the custom flag together with hexagon pieces, pastel pieces,
// or a text pen level that is also a hexagon level. Either of the last two flags alone gives
// minus, and so do hexagon pieces without the custom flag.
const SignCase kSignCases[] = {
    {"custom hexagon pieces", PuzzleObject::HEXAGON, true, false, false, 1},
    {"custom pastel pieces", PuzzleObject::PASTEL, true, false, false, 1},
    {"custom text pen hexagon level", PuzzleObject::CUBE, true, true, true, 1},
    {"custom text pen level", PuzzleObject::CUBE, true, true, false, -1},
    {"custom hexagon level", PuzzleObject::CUBE, true, false, true, -1},
    {"custom nail pieces", PuzzleObject::NAIL, true, false, false, -1},
    {"generated hexagon pieces", PuzzleObject::HEXAGON, false, false, false, -1},
};

TEST_P(CustomTurns, PiecesTakeTheSlotAnglesWithTheLevelsSign) {
    const SignCase& c = GetParam();
    LevelDef def = LevelDef().board(PuzzleType::CUSTOM).pieces(c.kind);
    def.custom = c.custom;
    def.textPen = c.textPen;
    def.hexagon = c.hexagon;
    // Each slot gets angles of its own, so a piece that took its turn from a neighbouring slot
    // would fail.
    const Vec3 eulers[] = {{10, 20, 30}, {5, 40, 0}, {0, 0, 60}, {15, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        def.slot(Vec3(-2.0f + 1.4f * static_cast<float>(k), 0, 0), eulers[k]);
    }
    showLevel(def);
    start();
    ASSERT_TRUE(gen().built());
    size_t n = gen().pencilList.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        SCOPED_TRACE(k);
        Vec3 want = slot(k).transform().eulerAngles() * c.sign;
        EXPECT_TRUE(sameRotation(piece(k).transform().rotation(), Quat::fromEuler(want)));
    }
    Vec3 first = slot(0).transform().eulerAngles() * c.sign;
    // Here too the held piece follows slot 0, with the same sign as the pieces on the board.
    EXPECT_TRUE(sameRotation(piece(n - 1).transform().rotation(), Quat::fromEuler(first)));
    expectSeated();
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomTurns, testing::ValuesIn(kSignCases),
                         [](const auto& info) { return testName(info.param.name); });

// Derives from GameFixture directly, because BoardBuilderTest would switch the tutorial off.
class TutorialBoard : public GameFixture {};

TEST_F(TutorialBoard, FirstRunReversesThePiecesAndShowsTheHand) {
    steps = {0, 0, 0, 0, 2, 3, 3, 3};
    start();  // fresh store: tutorial on, generated cube pyramid of depth 2
    ASSERT_TRUE(gen().isTutorial);
    ASSERT_EQ(slotCount(), 3u);
    // Depth 2 makes 2 + 1 = 3 pieces. Reversing their order puts the apex piece p2 in slot 0,
    // leaves p1 in slot 1 and puts p0 in the holding slot.
    std::vector<game::Draggable*> made;
    e->findAll(made);
    ASSERT_EQ(made.size(), 3u);  // p0, p1, p2 in the order they were made
    EXPECT_EQ(gen().pencilList[0]->getComponent<game::Draggable>(), made[2]);
    EXPECT_EQ(gen().pencilList[1]->getComponent<game::Draggable>(), made[1]);
    EXPECT_EQ(gen().pencilList[2]->getComponent<game::Draggable>(), made[0]);
    EXPECT_EQ(slot(0).innerDraggable.get(), made[2]);  // the apex colour
    EXPECT_TRUE(sameColor(made[2]->penColor, colors[1]));
    EXPECT_EQ(slot(1).innerDraggable.get(), made[1]);
    EXPECT_EQ(hold->innerDraggable.get(), made[0]);
    EXPECT_TRUE(lastSlot().isEmpty);

    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(engine::Tweens::isTweening(&hand->transform()));
    // The hand travels from where p0 was made (slot 0) to the apex, at the hand anchor's depth.
    float z = made[0]->transform().child(3)->position().z;
    // Pieces are made at their slot's position less the placement offset, and p0 has since moved
    // to the holding slot, so its first place is worked out again from slot 0.
    Vec3 from = slot(0).transform().position() - gen().placementOffset;
    Vec3 a = cam->worldToScreenPoint(Vec3(from.x, from.y, z));
    Vec3 apex = lastSlot().transform().position();
    // The apex end uses the slot's own x and y without the offset. Both ends share the depth `z`,
    // which matters because a perspective camera maps the same x and y to different screen points
    // at different depths.
    Vec3 b = cam->worldToScreenPoint(Vec3(apex.x, apex.y, z));
    e->runFrames(28);  // half a second after the start, the hand reaches the apex
    EXPECT_LT((hand->transform().position().xy() - b.xy()).length(), 2.0f);
    e->runFrames(30);  // and is back
    EXPECT_LT((hand->transform().position().xy() - a.xy()).length(), 2.0f);
}

// The stored flag is still on here, so it is the hand-laid board type that keeps the hand hidden.
TEST_F(TutorialBoard, HandLaidBoardsHaveNoFirstRunHand) {
    LevelDef def = LevelDef().board(PuzzleType::CUSTOM);
    for (int k = 0; k < 4; ++k) {
        def.slot(Vec3(-2.0f + 1.4f * static_cast<float>(k), 0, 0));
    }
    showLevel(def);
    start();
    ASSERT_TRUE(gen().isTutorial);
    ASSERT_TRUE(gen().built());
    EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// Starts from the plain fixture, so a test that wants the tutorial off has to store the flag
// itself.
class Catalogue : public GameFixture {};

TEST_F(Catalogue, LogsATriangleOfOnesTheSizeOfTheBoard) {
    store().setInt("isTutorial", 0);
    showLevel(LevelDef().rows(4));
    // Must exist before start(), since the rows are logged while the game starts.
    engine::LogCapture log;
    start();
    // Row r has 4 - r ones followed by zeros, the same counts as the rows of a depth-4 pyramid.
    // Each row differs from the others, so each must appear in the log exactly once.
    const std::vector<std::vector<int>> want{
        {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}};
    EXPECT_EQ(cat->triangleMatrix, want);
    EXPECT_EQ(cat->generator.get(), &gen());
    for (const char* row : {"1 1 1 1", "1 1 1 0", "1 1 0 0", "1 0 0 0"}) {
        EXPECT_EQ(log.count(row), 1u) << row;
    }
}

TEST_F(Catalogue, TheDevelopmentKeyRecordsTheCameraPosition) {
    start();
    // Moved after start(), because starting a level can place the camera itself, as the pencil
    // levels do.
    cam->transform().setPosition(Vec3(1, 2, -30));
    // The key press takes effect during the next frame, so the frame has to run before the result
    // is read.
    hb.key(engine::Key::S);
    e->frame();
    EXPECT_EQ(gen().Campos, Vec3(1, 2, -30));
}

}  // namespace
}  // namespace gametest
