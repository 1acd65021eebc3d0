// Lines drawn as ribbons: solid and dashed pieces, rebuilt only when something changed, copied
// with a mesh of their own.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::LineRenderer;
using engine::Vec3;

// Pieces drawn (each a quad of four corners) and the x range of every piece along a line on x.
std::vector<std::pair<float, float>> pieces(const LineRenderer& line) {
    // Each quad gives one range, read from its first two corners only, which works because those
    // two sit at opposite ends of the piece along x.
    std::vector<std::pair<float, float>> out;
    const auto& p = line.mesh->positions;
    // The bound i + 3 < size also copes with an empty mesh, where size - 3 would wrap round in
    // unsigned arithmetic.
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        out.emplace_back(std::min(p[i].x, p[i + 1].x), std::max(p[i].x, p[i + 1].x));
    }
    return out;
}

TEST(LineRenderer, SolidLinesDrawOnePiecePerSegmentWidthWide) {
    Engine e;
    auto* line = GameObject::create("line")->addComponent<LineRenderer>();
    line->width = 0.5f;
    line->setPoints({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}});
    e.runFrames(1);
    // Three points make two segments, and each becomes a quad of four corners of its own, with
    // none shared at the bend.
    ASSERT_EQ(line->mesh->positions.size(), 8u);
    // Two quads times two triangles times three indices is 12, doubled to 24 for the back faces.
    EXPECT_EQ(line->mesh->subMeshes[0].size(), 24u) << "two-sided quads";
    const engine::Bounds& b = line->mesh->bounds();
    // Half the width, 0.25, spreads to either side of a segment. The first runs along x, so it
    // reaches down to y = -0.25 yet still starts at x = 0; the second climbs at x = 2, so it
    // reaches x = 2.25 but stops at y = 3.
    EXPECT_TRUE(engine::approxEqual(b.min(), Vec3(0, -0.25f, 0), 1e-5f)) << "no end caps";
    EXPECT_TRUE(engine::approxEqual(b.max(), Vec3(2.25f, 3, 0), 1e-5f));
    EXPECT_FLOAT_EQ(line->length(), 5.0f);
}

TEST(LineRenderer, DashesAndGapsFollowThePatternAcrossCorners) {
    struct Case {
        const char* what;
        float dash, gap;
        std::vector<std::pair<float, float>> expected;
    };
    // Expected dashes are listed by distance along a line of length 4. With dash 1.5 and gap 1 the
    // pattern repeats every 2.5, giving 0 to 1.5 and then 2.5 to 4.
    const std::vector<Case> cases = {
        {"solid without a gap", 1, 0, {{0, 4}}},
        {"even pattern", 1, 1, {{0, 1}, {2, 3}}},
        {"a dash cut by the end", 1.5f, 1, {{0, 1.5f}, {2.5f, 4}}},
        {"a gap wider than the line", 0.5f, 10, {{0, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto* line = GameObject::create("line")->addComponent<LineRenderer>();
        line->dashLength = c.dash;
        line->gapLength = c.gap;
        // Two segments meeting at x = 1.25: the pattern runs on across the join.
        line->setPoints({{0, 0, 0}, {1.25f, 0, 0}, {4, 0, 0}});
        line->rebuild();
        auto got = pieces(*line);
        // Pieces that meet at the join are one dash.
        std::vector<std::pair<float, float>> merged;
        // A dash that crosses the join arrives as two pieces: 0 to 1.5 comes as 0 to 1.25 and 1.25
        // to 1.5. Only neighbours are compared, so the pieces must come in order along the line.
        for (auto pc : got) {
            if (!merged.empty() && std::abs(merged.back().second - pc.first) < 1e-5f) {
                merged.back().second = pc.second;
            } else {
                merged.push_back(pc);
            }
        }
        // This has to stop the test on a mismatch, since the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(merged.size(), c.expected.size());
        for (size_t i = 0; i < merged.size(); ++i) {
            EXPECT_NEAR(merged[i].first, c.expected[i].first, 1e-4f) << i;
            EXPECT_NEAR(merged[i].second, c.expected[i].second, 1e-4f) << i;
        }
    }
}

TEST(LineRenderer, RebuildsOnlyWhenPointsOrLookChange) {
    Engine e;
    auto* line = GameObject::create("line")->addComponent<LineRenderer>();
    line->setPointCount(2);
    line->setPoint(1, {1, 0, 0});
    e.runFrames(1);
    const uint64_t built = line->mesh->version();
    e.runFrames(3);
    EXPECT_EQ(line->mesh->version(), built) << "nothing changed";
    // Writing the value a point already has must not count as a change.
    line->setPoint(1, {1, 0, 0});
    line->setPoint(7, {9, 9, 9});  // past the end: ignored
    e.runFrames(1);
    EXPECT_EQ(line->mesh->version(), built);
    // The width is assigned straight to the field, so the next frame has to notice the difference
    // without being told.
    line->width = 0.3f;
    e.runFrames(1);
    EXPECT_GT(line->mesh->version(), built) << "a wider line is rebuilt";
}

TEST(LineRenderer, AClonedLineDrawsFromItsOwnMesh) {
    Engine e;
    GameObject* o = GameObject::create("line");
    auto* line = o->addComponent<LineRenderer>();
    line->setPoints({{0, 0, 0}, {1, 0, 0}});
    line->rebuild();
    GameObject* copy = e.clone(*o);
    auto* other = copy->getComponent<LineRenderer>();
    ASSERT_NE(other, nullptr);
    // With a shared mesh, rebuilding the copy below would replace the shape the first line draws.
    EXPECT_NE(other->mesh, line->mesh);
    other->setPoints({{0, 0, 0}, {0, 5, 0}});
    other->rebuild();
    EXPECT_FLOAT_EQ(line->mesh->bounds().max().x, 1.0f + 0.0f) << "the original is untouched";
}

TEST(LineRenderer, DegenerateLinesDrawNothing) {
    Engine e;
    auto* line = GameObject::create("line")->addComponent<LineRenderer>();
    // No points, a single point, two equal points, and a line along z, which has no extent in the
    // xy plane to widen from.
    for (const std::vector<Vec3>& pts : std::vector<std::vector<Vec3>>{
             {}, {{1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 5}}}) {
        line->setPoints(pts);
        line->rebuild();
        EXPECT_TRUE(line->mesh->positions.empty());
    }
    // A pattern too fine to store is drawn solid rather than in millions of pieces.
    line->dashLength = 1e-7f;
    // A period of 2e-7 over a length of 100 would need 500 million dashes; the four corners
    // expected below are a single quad.
    line->gapLength = 1e-7f;
    line->setPoints({{0, 0, 0}, {100, 0, 0}});
    line->rebuild();
    EXPECT_EQ(line->mesh->positions.size(), 4u);
}

}  // namespace
