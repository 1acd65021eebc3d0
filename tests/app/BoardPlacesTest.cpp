/*
 * Checks that a BoardPlaces object kept across calls gives the same answers as looking up every
 * place on the board again. The helpers fresh and freshMoving work out the reference answers by
 * walking the generator's list and its holding slot. The first test queries the object, changes
 * the board in one way and compares again; the second follows a gliding piece as it leaves its
 * place and as its glide ends. In both, the same object must be queried before the change, or
 * nothing kept from the earlier board would be put to the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TinyBoardParts.h"
#include "app/BoardPlaces.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using engine::Color;
using engine::GameObject;
using game::PenSlot;

namespace {

// What a fresh look-up of every place gives: the slot on each listed object, then the holding
// slot's.
std::vector<PenSlot*> fresh(const game::PyramidGenerator& gen) {
    std::vector<PenSlot*> out;
    for (const auto& obj : gen.pyramidCubeList) {
        // A null entry still takes up its position, so the result is one longer than the list:
        // three listed objects give four places, the holding slot last.
        out.push_back(obj ? obj->getComponent<PenSlot>() : nullptr);
    }
    out.push_back(gen.emptyArea ? gen.emptyArea->gameObject().getComponent<PenSlot>() : nullptr);
    return out;
}

// Whether a fresh look-up finds a piece in a place that is still being animated.
bool freshMoving(const game::PyramidGenerator& gen) {
    for (PenSlot* s : fresh(gen)) {
        // Places without a slot and slots without a piece are passed over. Tweens are looked up by
        // the piece's transform, not the slot's.
        if (s && s->innerDraggable && engine::Tweens::isTweening(&s->innerDraggable->transform())) {
            return true;
        }
    }
    return false;
}

struct PlacesCase {
    const char* what;
    // Applied after the first query, to a board of two slots and one object without a slot.
    std::function<void(engine::Engine& e, game::PyramidGenerator& gen)> change;
};

TEST(BoardPlaces, KeptPlacesAnswerAsAFreshLookUpAfterTheBoardChanges) {
    const std::vector<PlacesCase> cases = {
        {"nothing changed", [](engine::Engine&, game::PyramidGenerator&) {}},
        {"a slot destroyed",
         [](engine::Engine& e, game::PyramidGenerator& gen) {
             e.destroy(gen.pyramidCubeList[1].get());
             e.frame();
         }},
        {"a slot's component destroyed",
         [](engine::Engine& e, game::PyramidGenerator& gen) {
             // The object stays in the list and only its component goes, so comparing list entries
             // alone would not reveal this change.
             e.destroy(gen.pyramidCubeList[0]->getComponent<PenSlot>());
             e.frame();
         }},
        {"a place given another object",
         [](engine::Engine&, game::PyramidGenerator& gen) {
             // The list keeps its length here; only the entry differs.
             gen.pyramidCubeList[0] = apptest::slot("other", {4, 0, 0}, Color::blue());
         }},
        {"a slot added to an object without one",
         [](engine::Engine&, game::PyramidGenerator& gen) {
             // Index 2 is the "bare" object: its place turns from null into a slot while the list
             // itself stays untouched.
             gen.pyramidCubeList[2]->addComponent<PenSlot>();
         }},
        {"the board grew",
         [](engine::Engine&, game::PyramidGenerator& gen) {
             // Growing from three entries to four also moves the holding slot's place from index 3
             // to index 4.
             gen.pyramidCubeList.push_back(apptest::slot("more", {6, 0, 0}, Color::red()));
         }},
        {"the board shrank",
         [](engine::Engine&, game::PyramidGenerator& gen) { gen.pyramidCubeList.pop_back(); }},
        {"no holding slot",
         [](engine::Engine&, game::PyramidGenerator& gen) { gen.emptyArea = nullptr; }},
    };
    for (const PlacesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own engine and board, so one change cannot carry over into the
        // next.
        engine::Engine e;
        game::PyramidGenerator* gen = apptest::cameraAndBoard();
        gen->pyramidCubeList = {apptest::slot("a", {0, 0, 0}, Color::red()),
                                apptest::slot("b", {2, 0, 0}, Color::blue()),
                                GameObject::create("bare")};
        gen->emptyArea = &apptest::slot("hold", {0, -2, 0}, Color::white())->transform();
        app::BoardPlaces places;
        // This first query gives the object its answers for the unchanged board; a mismatch
        // already here would make the later comparison meaningless.
        ASSERT_EQ(places.of(*gen), fresh(*gen));
        c.change(e, *gen);
        EXPECT_EQ(places.of(*gen), fresh(*gen));
    }
}

TEST(BoardPlacesMoving, APieceCountsWhileItGlidesInOneOfTheBoardsPlaces) {
    engine::Engine e;
    game::PyramidGenerator* gen = apptest::cameraAndBoard();
    GameObject* a = apptest::slot("a", {0, 0, 0}, Color::red());
    GameObject* b = apptest::slot("b", {2, 0, 0}, Color::blue());
    apptest::seat(*a, Color::red());
    apptest::seat(*b, Color::blue());
    gen->pyramidCubeList = {a, b};
    gen->emptyArea = &apptest::slot("hold", {0, -2, 0}, Color::white())->transform();
    app::BoardPlaces places;
    engine::Transform& pieceB = b->getComponent<PenSlot>()->innerDraggable->transform();
    EXPECT_FALSE(places.anyPieceMoving(*gen));
    // The glide lasts half a second, so it is still under way after the single frame below.
    engine::Tweens::move(pieceB, {2, 1, 0}, 0.5f);
    e.frame();
    EXPECT_TRUE(places.anyPieceMoving(*gen));
    // Each of these takes the piece found moving out of the board's places.
    const std::vector<std::function<void()>> leaves = {
        [&] { gen->pyramidCubeList.pop_back(); },
        [&] { b->getComponent<PenSlot>()->innerDraggable = nullptr; },
        [&] {
            gen->pyramidCubeList[1] = apptest::slot("c", {4, 0, 0}, Color::red());
        },
    };
    // No frame runs inside this loop, so the glide stays under way throughout and a false answer
    // can come only from the piece having left its place.
    for (const auto& leave : leaves) {
        // Undoes whatever the previous step changed, the list or the slot's piece. The piece is
        // reached through its own transform, since the slot may have let go of it.
        gen->pyramidCubeList = {a, b};
        b->getComponent<PenSlot>()->innerDraggable =
            pieceB.gameObject().getComponent<game::Draggable>();
        ASSERT_TRUE(places.anyPieceMoving(*gen));
        leave();
        EXPECT_EQ(places.anyPieceMoving(*gen), freshMoving(*gen));
        // Stated outright besides the comparison, so that the object and the reference cannot pass
        // by both being wrong.
        EXPECT_FALSE(places.anyPieceMoving(*gen));
    }
    // The piece goes back into its place first, so the last check turns on the glide ending and
    // not on the piece being absent.
    gen->pyramidCubeList = {a, b};
    b->getComponent<PenSlot>()->innerDraggable =
        pieceB.gameObject().getComponent<game::Draggable>();
    // At 60 frames a second, 40 frames would take about 0.67 s, longer than the 0.5 s glide.
    e.runFrames(40);
    EXPECT_FALSE(places.anyPieceMoving(*gen)) << "the glide ended";
}

}  // namespace
