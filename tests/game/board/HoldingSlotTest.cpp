// Where the holding slot goes, and how it turns and reshapes, before the board is built.

#include <gtest/gtest.h>

#include <functional>

#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using engine::Quat;

// One level and what is expected of its holding slot. `check` gets the fixture as well as the
// slot's transform, since some expectations are relative to the board's own slots.
struct HoldCase {
    const char* name;
    LevelDef def;
    std::function<void(GameFixture&, engine::Transform&)> check;
};

// The helpers are public because the table's lambdas and expectCopiedShape() call them from
// outside the class.
class HoldingSlot : public GameFixture, public testing::WithParamInterface<HoldCase> {
  public:
    static engine::MeshRenderer& rendererOf(engine::Transform& t) {
        return *t.gameObject().getComponent<engine::MeshRenderer>();
    }
    engine::Transform& handLaid(size_t k) { return gen().pyramidCubeList.at(k)->transform(); }
};

// Four slots in a row, 1.4 apart. Only the first has a depth of its own and the turns all differ,
// so a check can tell which slot the holding slot took its depth or its rotation from.
LevelDef handLaid(PuzzleObject kind) {
    return LevelDef()
        .board(PuzzleType::CUSTOM)
        .pieces(kind)
        .customLevel()
        .slot(Vec3(-2.0f, 0, 0.4f), Vec3(0, 10, 0))
        .slot(Vec3(-0.6f, 0, 0), Vec3(0, 20, 0))
        .slot(Vec3(0.8f, 0, 0), Vec3(0, 30, 5))
        .slot(Vec3(2.2f, 0, 0));
}

const Vec3 kHoldWorld = Vec3(-3.5f, 1.0f, 3.0f);  // the holding slot as the scene puts it

// Leaves z out, as the generated boards have their depth checked in world space instead.
void expectLocalXY(engine::Transform& t, float x, float y) {
    EXPECT_NEAR(t.localPosition().x, x, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, y, 1e-5f);
}

// For kinds whose holding slot takes its shape from the board: rotation from slot 2, depth from
// slot 0 and mesh from slot 1, while x and y stay where the scene put them.
void expectCopiedShape(GameFixture& f, engine::Transform& t) {
    // The cast holds only because the checks run from the HoldingSlot test below, so the fixture
    // passed in really is one.
    auto& self = static_cast<HoldingSlot&>(f);
    engine::Transform& s0 = self.handLaid(0);
    engine::Transform& s1 = self.handLaid(1);
    EXPECT_TRUE(sameRotation(t.rotation(), self.handLaid(2).rotation()));
    EXPECT_TRUE(near(t.position(), Vec3(kHoldWorld.x, kHoldWorld.y, s0.position().z)));
    EXPECT_TRUE(near(t.localScale(), Vec3(9.884624f, 9.884624f, 9.884624f)));
    auto& own = HoldingSlot::rendererOf(t);
    auto& other = HoldingSlot::rendererOf(s1);
    // Guards the triangle count below, which dereferences the mesh. The two meshes must be
    // different objects with the same number of triangles.
    ASSERT_TRUE(own.mesh);
    EXPECT_NE(own.mesh, other.mesh);  // a copy of its own, not the shared mesh
    EXPECT_EQ(own.mesh->triangleCount(), other.mesh->triangleCount());
}

const HoldCase kHoldCases[] = {
    {"generated pyramid", LevelDef().rows(3),
     [](GameFixture&, engine::Transform& t) {
         expectLocalXY(t, -2.24f, 1.39f);
         EXPECT_FLOAT_EQ(t.position().z, 0.5f);  // the board's depth
         EXPECT_TRUE(sameRotation(t.rotation(), Quat::identity()));
     }},
    {"pencil pyramid of depth 6", LevelDef().pieces(PuzzleObject::PENCIL).rows(6),
     [](GameFixture&, engine::Transform& t) {
         // Depth 6 and depth 7 have separate positions for the holding slot but share one
         // rotation.
         expectLocalXY(t, -0.81f, 0.18f);
         EXPECT_FLOAT_EQ(t.position().z, 0.5f);
         EXPECT_TRUE(sameRotation(t.rotation(), Quat::fromEuler(90, 267, 0)));
     }},
    {"pencil pyramid of depth 7", LevelDef().pieces(PuzzleObject::PENCIL).rows(7),
     [](GameFixture&, engine::Transform& t) {
         expectLocalXY(t, -1.14f, 0.96f);
         EXPECT_FLOAT_EQ(t.position().z, 0.5f);
         EXPECT_TRUE(sameRotation(t.rotation(), Quat::fromEuler(90, 267, 0)));
     }},
    {"square board", LevelDef().board(PuzzleType::CUBE).rows(3),
     [](GameFixture&, engine::Transform& t) {
         EXPECT_TRUE(near(t.position(), kHoldWorld));
         EXPECT_TRUE(sameRotation(t.rotation(), Quat::identity()));
     }},
    {"custom screw level", handLaid(PuzzleObject::NAIL).screwLevel(),
     [](GameFixture&, engine::Transform& t) {
         // The pieces are nails, as in the plain nail case further down, yet the screw flag gives
         // a fixed pose that follows none of the board's slots.
         EXPECT_TRUE(near(t.localPosition(), Vec3(-1.430001f, 1.119999f, 6.1f), 1e-5f));
         EXPECT_TRUE(sameRotation(t.rotation(), Quat::fromEuler(273.8785f, 195.6332f, 255.9938f)));
     }},
    {"custom pastel level", handLaid(PuzzleObject::PASTEL),
     [](GameFixture& f, engine::Transform& t) {
         auto& self = static_cast<HoldingSlot&>(f);
         EXPECT_TRUE(sameRotation(t.rotation(), self.handLaid(2).rotation()));
         // The depth comes from slot 0: the board's 0.5 plus the slot's own 0.4 gives 0.9.
         EXPECT_TRUE(near(t.position(), Vec3(kHoldWorld.x, kHoldWorld.y, 0.9f)));
         EXPECT_TRUE(near(t.localScale(), Vec3(35.165f, 28.132f, 28.132f)));
     }},
    {"custom nail level", handLaid(PuzzleObject::NAIL),
     [](GameFixture& f, engine::Transform& t) {
         auto& self = static_cast<HoldingSlot&>(f);
         EXPECT_TRUE(sameRotation(t.rotation(), self.handLaid(2).rotation()));
         EXPECT_TRUE(near(t.position(), Vec3(kHoldWorld.x, kHoldWorld.y, 0.9f)));
         EXPECT_TRUE(near(t.localScale(), Vec3(1, 1, 1)));
     }},
    {"custom bulb level", handLaid(PuzzleObject::BULB),
     [](GameFixture& f, engine::Transform& t) {
         expectCopiedShape(f, t);
         auto& mats = HoldingSlot::rendererOf(t).materials;
         ASSERT_EQ(mats.size(), 3u);
         // The materials come from slot 1 except for one entry. For bulbs that is index 1 and for
         // the torus index 0, the same indices that take the slot colour on hand-laid boards.
         EXPECT_EQ(mats[0].name, "slot 1 mat 0");
         EXPECT_EQ(mats[1].name, "rim");
         EXPECT_EQ(mats[2].name, "slot 1 mat 2");
     }},
    {"custom torus level", handLaid(PuzzleObject::TORUS),
     [](GameFixture& f, engine::Transform& t) {
         expectCopiedShape(f, t);
         auto& mats = HoldingSlot::rendererOf(t).materials;
         ASSERT_EQ(mats.size(), 3u);
         EXPECT_EQ(mats[0].name, "rim");
         EXPECT_EQ(mats[1].name, "floor");
     }},
};

// The build is asserted before the check runs, because the checks read slots that exist only on a
// built board.
TEST_P(HoldingSlot, IsPlacedForTheLevel) {
    const HoldCase& c = GetParam();
    store().setInt("isTutorial", 0);
    showLevel(c.def);
    start();
    ASSERT_TRUE(gen().built());
    c.check(*this, hold->transform());
    // The piece it holds was put there after it moved.
    game::Draggable& held = pieceIn(*hold);
    // Had the piece been placed first, it would still lie at the holding slot's old position less
    // the offset.
    EXPECT_TRUE(
        near(held.transform().position(), hold->transform().position() - gen().placementOffset));
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldingSlot, testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return testName(info.param.name); });

class BoardSlot : public GameFixture {};

// setRotationSlot() may move and turn the holding slot only. The level is a pencil one because
// there the holding slot does get a pose of its own, so a board slot treated the same way would
// visibly change.
TEST_F(BoardSlot, IgnoresTheHoldingSlotPlacement) {
    store().setInt("isTutorial", 0);
    showLevel(LevelDef().pieces(PuzzleObject::PENCIL).rows(3));
    start();
    engine::Transform& t = slot(1).transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    Vec3 scale = t.localScale();
    slot(1).setRotationSlot();
    // Position and scale are compared exactly, since a slot that is left alone keeps the same
    // bits.
    EXPECT_EQ(t.position(), pos);
    EXPECT_TRUE(sameRotation(t.rotation(), rot, 1e-7f));
    EXPECT_EQ(t.localScale(), scale);
}

}  // namespace
}  // namespace gametest
