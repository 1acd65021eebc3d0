/*
 * Checks the geometry of every built-in model at every level of detail, using properties measured
 * from the mesh data. Helpers walk the vertices and index lists: one returns a kind's full mesh
 * followed by its lods, others find extremes, part vertices and centroids, and two run the shared
 * checks for well-formed data and outward winding. Parameterized suites apply these to all kinds,
 * to slots and to pieces with a part at one end, and single tests look at features such as threads
 * and crimps. Sub-mesh numbers matter throughout, as each test assumes which part a number stands
 * for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/models/ModelLibrary.h"

namespace engine {
namespace {

// Upper limit for the full mesh; the lods are held below it because each must have fewer triangles
// than the level before.
constexpr size_t kTriangleCap = 5000;

// Becomes the suffix of the test name. GoogleTest accepts only letters, digits and underscores
// there and needs the names to be distinct, so kind names have to follow that too.
std::string kindLabel(const ::testing::TestParamInfo<ModelKind>& info) {
    return ModelLibrary::kindName(info.param);
}

struct Extremes {
    Vec3 lo, hi;
};

Extremes extremes(const Mesh& m) {
    // Starts from the first vertex and not from zero, which would pull the origin into the box.
    // The mesh must have at least one position.
    Extremes e{m.positions[0], m.positions[0]};
    for (const Vec3& p : m.positions) {
        e.lo = min(e.lo, p);
        e.hi = max(e.hi, p);
    }
    return e;
}

// Every vertex the sub-mesh's triangles use.
std::vector<Vec3> partVertices(const Mesh& m, int subMesh) {
    // The set drops repeats, so a vertex shared by several triangles counts once and does not
    // weigh on the centroid.
    std::set<uint32_t> used(m.subMeshes[subMesh].begin(), m.subMeshes[subMesh].end());
    std::vector<Vec3> out;
    for (uint32_t i : used) {
        out.push_back(m.positions[i]);
    }
    return out;
}

Vec3 centroid(const std::vector<Vec3>& points) {
    Vec3 sum;
    for (const Vec3& p : points) {
        sum += p;
    }
    // An empty list gives the zero vector instead of dividing by zero.
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// Distance from the y axis, which the long and round pieces are built around.
float radial(const Vec3& p) {
    return std::sqrt(p.x * p.x + p.z * p.z);
}

// The shared mesh of a kind followed by its lods, most detailed first.
std::vector<const Mesh*> levels(ModelKind kind) {
    // The returned pointers own nothing and are good only while the library's shared mesh lives.
    // Asking each lod for its mesh also builds any level that was not built yet.
    MeshPtr mesh = ModelLibrary::get(kind);
    std::vector<const Mesh*> out = {mesh.get()};
    for (const MeshLod& lod : mesh->lods) {
        out.push_back(lod.mesh().get());
    }
    return out;
}

// Non-empty sub-meshes of whole triangles, indices in range, unit normals and one normal and uv
// per vertex.
void expectWellFormed(const Mesh& mesh) {
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_GE(mesh.subMeshCount(), 2) << mesh.name;
    // Normals and uvs must match the positions in number because one index reads all three arrays;
    // the range check below can then look at the positions alone.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << mesh.name;
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << mesh.name;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.subMeshes[s];
        EXPECT_FALSE(list.empty()) << mesh.name << " sub-mesh " << s;
        EXPECT_EQ(list.size() % 3, 0u) << mesh.name << " sub-mesh " << s;
        for (uint32_t i : list) {
            ASSERT_LT(i, mesh.positions.size()) << mesh.name << " sub-mesh " << s;
        }
    }
    for (const Vec3& n : mesh.normals) {
        ASSERT_NEAR(n.length(), 1.0f, 1e-3f) << mesh.name;
    }
}

// Triangles agree with their normals, the normals point away from the middle, and the surfaces
// enclose a positive volume (so they face out of the solid).
void expectOutwardWinding(const Mesh& m) {
    size_t triangles = 0, agreeing = 0, outwardVertices = 0;
    double volume = 0.0;
    for (const auto& list : m.subMeshes) {
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vec3& a = m.positions[list[t]];
            const Vec3& b = m.positions[list[t + 1]];
            const Vec3& c = m.positions[list[t + 2]];
            // The sum of the corner normals is enough, as only the sign of the dot product is used
            // and its length plays no part.
            Vec3 n = m.normals[list[t]] + m.normals[list[t + 1]] + m.normals[list[t + 2]];
            ++triangles;
            agreeing += dot(cross(b - a, c - a), n) > 0.0f ? 1 : 0;
            // Divergence theorem: positive only when the surfaces face out of the solid.
            volume += dot(a, cross(b, c)) / 6.0;
        }
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
        // The origin serves as the middle, which holds because the models are centred. Surfaces
        // facing inwards, such as the floor of a slot, count against the share, so little more
        // than half is asked for.
        outwardVertices += dot(m.normals[i], m.positions[i]) > 0.0f ? 1 : 0;
    }
    Vec3 size = m.bounds().size();
    EXPECT_GE(static_cast<double>(agreeing) / triangles, 0.99) << m.name;
    EXPECT_GT(static_cast<double>(outwardVertices) / m.positions.size(), 0.55) << m.name;
    // A fraction of the bounding box and not just above zero, so that a mostly cancelled volume
    // fails as well.
    EXPECT_GT(volume, 0.05 * size.x * size.y * size.z) << m.name;
}

// Holds no state; it only gives the tests below one model kind as their parameter.
class EveryKind : public ::testing::TestWithParam<ModelKind> {};

TEST_P(EveryKind, HasWellFormedSubMeshesUnderTheTriangleCap) {
    MeshPtr mesh = ModelLibrary::get(GetParam());
    // Stops here on a null mesh, since the following lines dereference it.
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, ModelLibrary::kindName(GetParam()));
    expectWellFormed(*mesh);
    EXPECT_LE(mesh->triangleCount(), kTriangleCap);
}

TEST_P(EveryKind, BoundsMatchThePositionsAndAreCentredAndUnitSized) {
    ModelKind kind = GetParam();
    MeshPtr mesh = ModelLibrary::get(kind);
    // Measured again from the vertices, so stored bounds that no longer match the positions are
    // caught.
    Extremes e = extremes(*mesh);
    EXPECT_TRUE(approxEqual(mesh->bounds().min(), e.lo, 1e-5f));
    EXPECT_TRUE(approxEqual(mesh->bounds().max(), e.hi, 1e-5f));
    EXPECT_TRUE(approxEqual(mesh->bounds().center, Vec3(), 1e-4f));
    Vec3 size = mesh->bounds().size();
    float largest = std::max({size.x, size.y, size.z});
    // Slots are wider than the pieces: at least 1.1 across in x, where a piece measures at most
    // 1.05 on its longest side.
    if (ModelLibrary::isSlot(kind)) {
        EXPECT_GE(size.x, 1.1f);
        EXPECT_LE(size.x, 1.3f);
        EXPECT_LE(largest, 2.0f);
    } else {
        EXPECT_GE(largest, 0.95f);
        EXPECT_LE(largest, 1.05f);
    }
}

TEST_P(EveryKind, TrianglesAreWoundToFaceOutwards) {
    expectOutwardWinding(*ModelLibrary::get(GetParam()));
}

TEST_P(EveryKind, SimplerLevelsKeepThePartsAndOutlineWithFewerTriangles) {
    ModelKind kind = GetParam();
    MeshPtr full = ModelLibrary::get(kind);
    // Medium and low, then tiny for the kinds that have it.
    const bool tiny = ModelLibrary::lodBelowPixels(kind, ModelDetail::Tiny) > 0.0f;
    ASSERT_EQ(full->lods.size(), tiny ? 3u : 2u);
    const Vec3 fullSize = full->bounds().size();
    // Each level is compared with the one just before it, starting from the full mesh, so the
    // triangle counts must fall strictly along the whole chain.
    const Mesh* previous = full.get();
    float previousBelow = 0.0f;
    for (size_t i = 0; i < full->lods.size(); ++i) {
        const MeshLod& lod = full->lods[i];
        ASSERT_TRUE(lod.mesh()) << "lod " << i;
        const Mesh& m = *lod.mesh();
        SCOPED_TRACE(m.name);
        EXPECT_NE(m.name.find(ModelLibrary::kindName(kind)), std::string::npos);
        EXPECT_EQ(m.subMeshCount(), full->subMeshCount());
        expectWellFormed(m);
        expectOutwardWinding(m);
        EXPECT_LT(m.triangleCount(), previous->triangleCount());
        // Lods do not nest: only the full mesh carries a list of them.
        EXPECT_TRUE(m.lods.empty());
        // Same outline: each face of the box within 5% of the full mesh's size.
        for (int axis = 0; axis < 3; ++axis) {
            // Relative to the size on that axis: a side of 1.0 may shift each face by 0.05.
            float slack = 0.05f * fullSize[axis];
            EXPECT_NEAR(m.bounds().min()[axis], full->bounds().min()[axis], slack) << axis;
            EXPECT_NEAR(m.bounds().max()[axis], full->bounds().max()[axis], slack) << axis;
        }
        // Simpler levels take over at smaller sizes.
        EXPECT_GT(lod.belowPixels, 0.0f);
        // The first lod has no earlier threshold to stay below.
        if (i > 0) {
            EXPECT_LT(lod.belowPixels, previousBelow);
        }
        // In the order of the lods list, so index i names the detail of lod i.
        const ModelDetail details[] = {ModelDetail::Medium, ModelDetail::Low, ModelDetail::Tiny};
        EXPECT_EQ(lod.belowPixels, ModelLibrary::lodBelowPixels(kind, details[i]));
        previous = &m;
        previousBelow = lod.belowPixels;
    }
}

TEST_P(EveryKind, EachLevelCanBeBuiltOnItsOwn) {
    ModelKind kind = GetParam();
    std::vector<const Mesh*> shared = levels(kind);
    const ModelDetail details[] = {ModelDetail::Full, ModelDetail::Medium, ModelDetail::Low,
                                   ModelDetail::Tiny};
    // Must hold before the loop, which indexes details with the position in shared.
    ASSERT_LE(shared.size(), std::size(details));
    for (size_t i = 0; i < shared.size(); ++i) {
        MeshPtr alone = ModelLibrary::build(kind, details[i]);
        EXPECT_EQ(alone->name, shared[i]->name);
        EXPECT_EQ(alone->triangleCount(), shared[i]->triangleCount());
        EXPECT_TRUE(alone->lods.empty());
    }
    // The full mesh is not a lod and has no size below which it takes over.
    EXPECT_EQ(ModelLibrary::lodBelowPixels(kind, ModelDetail::Full), 0.0f);
}

// A level is built only when it is first asked for, and then is what building it alone gives,
// to the bit.
TEST_P(EveryKind, SimplerLevelsAreBuiltWhenFirstAskedForAsTheyWouldBeAlone) {
    ModelKind kind = GetParam();
    // A fresh build is needed: the shared mesh may already have had its levels built by other
    // tests.
    MeshPtr fresh = ModelLibrary::build(kind);
    const ModelDetail details[] = {ModelDetail::Medium, ModelDetail::Low, ModelDetail::Tiny};
    ASSERT_LE(fresh->lods.size(), std::size(details));
    // Has to run before the first call to mesh(), which builds the level.
    for (const MeshLod& lod : fresh->lods) {
        EXPECT_FALSE(lod.made());
    }
    // Runs from the simplest level to the most detailed, so there are still unbuilt levels left to
    // check: with three lods, asking for 2 must leave 0 and 1 unbuilt. The decrement inside the
    // condition keeps the unsigned index from wrapping below zero.
    for (size_t i = fresh->lods.size(); i-- > 0;) {
        const MeshLod& lod = fresh->lods[i];
        // The level is requested through the copy and then looked up in the original, which shows
        // that copies share one built mesh instead of each making its own.
        const MeshLod copy = lod;
        MeshPtr alone = ModelLibrary::build(kind, details[i]);
        ASSERT_TRUE(copy.mesh());
        EXPECT_TRUE(lod.made());
        // Asking for one level leaves the more detailed ones unbuilt.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(fresh->lods[j].made()) << "lod " << j;
        }
        EXPECT_EQ(lod.mesh(), copy.mesh());
        const Mesh& m = *lod.mesh();
        EXPECT_EQ(m.name, alone->name);
        // Compared with == and no tolerance: building on demand must follow the same steps as
        // building directly.
        EXPECT_EQ(m.positions, alone->positions) << m.name;
        EXPECT_EQ(m.normals, alone->normals) << m.name;
        EXPECT_EQ(m.uvs, alone->uvs) << m.name;
        EXPECT_EQ(m.subMeshes, alone->subMeshes) << m.name;
        EXPECT_EQ(m.bounds(), alone->bounds()) << m.name;
    }
}

TEST_P(EveryKind, IsSharedAndItsColliderFitsTheShape) {
    ModelKind kind = GetParam();
    MeshPtr mesh = ModelLibrary::get(kind);
    EXPECT_EQ(ModelLibrary::get(kind), mesh);
    MeshPtr fresh = ModelLibrary::build(kind);
    // get hands out one shared object, while build makes a new one every time.
    EXPECT_NE(fresh, mesh);
    EXPECT_EQ(fresh->triangleCount(), mesh->triangleCount());
    // With lods of its own, so changing them leaves the shared ones alone.
    ASSERT_EQ(fresh->lods.size(), mesh->lods.size());
    for (size_t i = 0; i < fresh->lods.size(); ++i) {
        EXPECT_NE(fresh->lods[i].mesh(), mesh->lods[i].mesh());
        EXPECT_EQ(fresh->lods[i].mesh()->triangleCount(), mesh->lods[i].mesh()->triangleCount());
    }

    Bounds box = ModelLibrary::colliderBox(kind);
    Bounds grown = box;
    // Widened by a hair so that a vertex lying on the face of the box does not fail through
    // rounding.
    grown.expand(1e-4f);
    for (const Vec3& p : mesh->positions) {
        ASSERT_TRUE(grown.contains(p));
    }
    // The other half of the fit: holding all vertices is not enough, the box may be at most 0.05
    // larger than the mesh on each axis.
    Vec3 slack = box.size() - mesh->bounds().size();
    EXPECT_LE(std::max({slack.x, slack.y, slack.z}), 0.05f);
}

// Takes its kinds from the library, so a new kind is covered by every test above without a change
// here.
INSTANTIATE_TEST_SUITE_P(Models, EveryKind, ::testing::ValuesIn(ModelLibrary::allKinds()),
                         kindLabel);

TEST(ModelLibrary, NamesAreDistinctAndReadBack) {
    std::set<std::string> names;
    for (ModelKind kind : ModelLibrary::allKinds()) {
        std::string name = ModelLibrary::kindName(kind);
        // insert reports false in second when the name is already there, which catches two kinds
        // with one name.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(ModelLibrary::kindFromName(name), kind);
    }
    // Also ties allKinds to the declared count, so a kind left out of the list shows up.
    EXPECT_EQ(names.size(), static_cast<size_t>(ModelLibrary::kKindCount));
    // An unknown name gives an empty optional rather than a default kind.
    EXPECT_FALSE(ModelLibrary::kindFromName("Teapot").has_value());
}

TEST(ModelLibrary, UnknownKindWarnsAndFallsBackToTheCube) {
    // Created before the call, so that the warning it causes falls within the capture.
    LogCapture log;
    MeshPtr mesh = ModelLibrary::get(static_cast<ModelKind>(99));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "Cube");
    EXPECT_TRUE(log.contains("Unknown model kind 99"));
}

// Slots: the floor faces out of the documented opening.
class SlotKind : public ::testing::TestWithParam<ModelKind> {};

TEST_P(SlotKind, FloorFacesTheOpeningAtEveryLevel) {
    ModelKind kind = GetParam();
    Vec3 opening = ModelLibrary::slotOpening(kind);
    // The dot products below are read as a cosine and as a distance, which is true only for a unit
    // vector.
    ASSERT_NEAR(opening.length(), 1.0f, 1e-6f);
    for (const Mesh* mesh : levels(kind)) {
        Vec3 sum;
        // Sub-mesh 1 is the floor. Vertices used by several triangles are added more than once,
        // which is harmless as the sum is normalized before use.
        for (uint32_t i : mesh->subMeshes[1]) {
            sum += mesh->normals[i];
        }
        // A cosine of 0.7 allows the average normal to lean about 45 degrees from the opening.
        EXPECT_GT(dot(normalized(sum), opening), 0.7f) << mesh->name;
        // The floor lies at the back, away from the open side.
        EXPECT_LT(dot(centroid(partVertices(*mesh, 1)), opening), -0.1f) << mesh->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SlotKind,
                         ::testing::Values(ModelKind::CubeSlot, ModelKind::HexSlot,
                                           ModelKind::PencilSlot),
                         kindLabel);

TEST(ModelLibrary, PiecesHaveNoOpening) {
    for (ModelKind kind : ModelLibrary::allKinds()) {
        // Compares two truth values, so it fails both for a piece with an opening and for a slot
        // without one.
        EXPECT_EQ(ModelLibrary::slotOpening(kind) == Vec3::zero(), !ModelLibrary::isSlot(kind))
            << ModelLibrary::kindName(kind);
    }
}

// Long pieces: the named part sits at the named end of the y axis.
struct PartAtEnd {
    ModelKind kind;
    int subMesh;
    float sign;
};

class PartPlacement : public ::testing::TestWithParam<PartAtEnd> {};

TEST_P(PartPlacement, SitsAtItsEndAtEveryLevel) {
    const PartAtEnd& c = GetParam();
    for (const Mesh* mesh : levels(c.kind)) {
        Vec3 centre = centroid(partVertices(*mesh, c.subMesh));
        EXPECT_GT(centre.y * c.sign, 0.2f) << mesh->name;
    }
}

// No label function is given, so GoogleTest numbers these cases by position, and a row inserted in
// the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Models, PartPlacement,
                         ::testing::Values(PartAtEnd{ModelKind::Pencil, 2, -1.0f},
                                           PartAtEnd{ModelKind::Pencil, 1, -1.0f},
                                           PartAtEnd{ModelKind::Nail, 0, 1.0f},
                                           PartAtEnd{ModelKind::Screw, 0, 1.0f},
                                           PartAtEnd{ModelKind::FlatScrew, 0, 1.0f},
                                           PartAtEnd{ModelKind::Bulb, 1, -1.0f}));

TEST(ModelLibrary, PointedPiecesEndInAPointAtMinusYAtEveryLevel) {
    for (ModelKind kind :
         {ModelKind::Pencil, ModelKind::Nail, ModelKind::Screw, ModelKind::FlatScrew}) {
        for (const Mesh* mesh : levels(kind)) {
            float lowest = mesh->bounds().min().y;
            for (const Vec3& p : mesh->positions) {
                // Everything within 0.01 of the lowest point must lie that close to the axis; a
                // blunt end would have a ring of vertices further out.
                if (p.y < lowest + 0.01f) {
                    EXPECT_LT(radial(p), 0.01f) << mesh->name;
                }
            }
        }
    }
}

TEST(ModelLibrary, ScrewShaftsCarryAThreadAtEveryLevel) {
    for (ModelKind kind : {ModelKind::Screw, ModelKind::FlatScrew}) {
        for (const Mesh* mesh : levels(kind)) {
            // Starts with the limits crossed, so if no vertex falls in the band the difference is
            // -1 and the test fails instead of passing on nothing.
            float lo = 1.0f, hi = 0.0f;
            for (const Vec3& p : partVertices(*mesh, 1)) {
                // Looks only at the middle stretch of the shaft, clear of the tapering point,
                // which would widen the range of radii without any thread.
                if (std::fabs(p.y) < 0.15f) {
                    lo = std::min(lo, radial(p));
                    hi = std::max(hi, radial(p));
                }
            }
            // A smooth cylinder would have one radius here and a difference near 0; a thread needs
            // both crests and roots.
            EXPECT_GT(hi - lo, 0.025f) << mesh->name;
        }
    }
}

TEST(ModelLibrary, BulbFilamentIsInsideTheGlassAtEveryLevel) {
    for (const Mesh* mesh : levels(ModelKind::Bulb)) {
        // Checked first because sub-mesh 2, the filament, is read below.
        ASSERT_GE(mesh->subMeshCount(), 3);
        std::vector<Vec3> glass = partVertices(*mesh, 0);
        // Begins as a box of no size at the first glass vertex, so it grows around the glass
        // alone.
        Bounds glassBox(glass[0], Vec3());
        for (const Vec3& p : glass) {
            glassBox.encapsulate(p);
        }
        for (const Vec3& p : partVertices(*mesh, 2)) {
            // Tests against the box around the glass, not against its curved surface.
            ASSERT_TRUE(glassBox.contains(p)) << mesh->name;
        }
    }
}

// The crimps are what make a bottle cap: every level keeps a wavy skirt.
TEST(ModelLibrary, BottleCapSkirtIsCrimpedAtEveryLevel) {
    for (const Mesh* mesh : levels(ModelKind::BottleCap)) {
        // Crossed limits as in the thread test: a level with no vertices at this height fails.
        float lo = 1.0f, hi = 0.0f;
        for (const Vec3& p : partVertices(*mesh, 0)) {
            // Around the top of the flared lip.
            if (std::fabs(p.y + 0.12f) < 0.005f) {
                lo = std::min(lo, radial(p));
                hi = std::max(hi, radial(p));
            }
        }
        // A plain round skirt would give a single radius at this height, so the spread measures
        // the depth of the waves.
        EXPECT_GT(hi - lo, 0.015f) << mesh->name;
    }
}

TEST(ModelLibrary, BottleNarrowsToAMouthAtTheTop) {
    MeshPtr mesh = ModelLibrary::get(ModelKind::Bottle);
    float top = mesh->bounds().max().y, widest = mesh->bounds().extents.x;
    for (const Vec3& p : mesh->positions) {
        // The model is centred on the origin, so top is half its height and this picks the
        // uppermost tenth of the bottle.
        if (p.y > top * 0.8f) {
            // Both sides are radii: extents.x is half the width of the bottle.
            EXPECT_LT(radial(p), widest * 0.8f);
        }
    }
}

}  // namespace
}  // namespace engine

namespace {

// The cube's coloured plates lie within the flat part of their faces and hardly stand out of
// them, so the white rounded edges frame every plate from any angle.
TEST(CubeModel, PlatesStayInsideTheFlatOfTheirFaces) {
    for (engine::ModelDetail d :
         {engine::ModelDetail::Full, engine::ModelDetail::Medium, engine::ModelDetail::Low}) {
        engine::MeshPtr cube = engine::ModelLibrary::build(engine::ModelKind::Cube, d);
        ASSERT_EQ(cube->subMeshCount(), 2);
        // Measured from sub-mesh 0, the body, as its largest |x|; the cube is symmetric, so this
        // stands for all six faces.
        float face = 0;
        for (uint32_t i : cube->subMeshes[0]) {
            face = std::max(face, std::fabs(cube->positions[i].x));
        }
        // The rounded edges start where the flat part ends, a radius in from the face.
        const float flat = face - 0.08f;
        for (uint32_t i : cube->subMeshes[1]) {
            const engine::Vec3& p = cube->positions[i];
            // A plate vertex lies on one of six faces, and its largest coordinate is the one that
            // points out of that face.
            float out = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
            EXPECT_LE(out, face + 0.006f);
            // The two coordinates along the face.
            float a[3] = {std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)};
            // After sorting, a[2] is the outward coordinate and a[1] the larger of the two along
            // the face, so testing a[1] covers a[0] as well.
            std::sort(a, a + 3);
            EXPECT_LT(a[1], flat - 0.02f);
        }
    }
}

}  // namespace

namespace {

// The share of a model's x-y bounds that one sub-mesh covers seen from the front (along z, as
// the board camera sees pieces), on a grid.
float frontShare(const engine::Mesh& mesh, int subMesh) {
    constexpr int kGrid = 96;
    const engine::Vec3 lo = mesh.bounds().min(), size = mesh.bounds().size();
    // One entry per cell with the number of the part that covers it, or -1 while nothing does.
    std::vector<int> owner(kGrid * kGrid, -1);
    int total = 0, mine = 0;
    for (int part = 0; part < mesh.subMeshCount(); ++part) {
        const auto& idx = mesh.subMeshes[static_cast<size_t>(part)];
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            engine::Vec2 p[3];
            for (int k = 0; k < 3; ++k) {
                const engine::Vec3& v = mesh.positions[idx[t + static_cast<size_t>(k)]];
                // Stretches the model's x-y bounds over the whole grid, so x and y both run from 0
                // to 96 whatever the proportions of the piece.
                p[k] = engine::Vec2((v.x - lo.x) / size.x * kGrid, (v.y - lo.y) / size.y * kGrid);
            }
            // Twice the signed area of the triangle a, b, c; the sign tells on which side of the
            // line from a to b the point c lies.
            auto edge = [](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
                return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            };
            float area = edge(p[0], p[1], p[2]);
            // Triangles seen edge-on cover no cell, and their near-zero area would spoil the
            // divisions below.
            if (std::fabs(area) < 1e-9f) {
                continue;
            }
            for (int y = 0; y < kGrid; ++y) {
                for (int x = 0; x < kGrid; ++x) {
                    // Samples the middle of the cell, so a triangle that misses every cell centre
                    // adds nothing.
                    engine::Vec2 c(x + 0.5f, y + 0.5f);
                    // Dividing by the area gives weights that are all non-negative inside the
                    // triangle whichever way it is wound, so triangles facing away are drawn too.
                    float w0 = edge(p[1], p[2], c) / area, w1 = edge(p[2], p[0], c) / area,
                          w2 = edge(p[0], p[1], c) / area;
                    if (w0 >= 0 && w1 >= 0 && w2 >= 0) {
                        // The part nearer the front wins the cell; ties go to the earlier one.
                        int& o = owner[static_cast<size_t>(y * kGrid + x)];
                        if (o < 0) {
                            o = part;
                        }
                    }
                }
            }
        }
    }
    for (int o : owner) {
        total += o >= 0 ? 1 : 0;
        mine += o == subMesh ? 1 : 0;
    }
    // The share is taken of the whole grid and not of the covered cells: 2304 cells of 9216 give
    // 0.25 even when much of the grid is empty. total only guards against a mesh that covers
    // nothing.
    return total > 0 ? static_cast<float>(mine) / static_cast<float>(kGrid * kGrid) : 0.0f;
}

// Nails and screws take their colour on the head (screw levels) or on the shaft (the others):
// either part must show a good share of the piece, not a hairline.
TEST(MetalPieces, HeadAndShaftEachShowAGoodShareOfThePiece) {
    for (engine::ModelKind kind :
         {engine::ModelKind::Nail, engine::ModelKind::Screw, engine::ModelKind::FlatScrew}) {
        engine::MeshPtr m = engine::ModelLibrary::build(kind, engine::ModelDetail::Full);
        // Exactly two parts are expected, with the head as sub-mesh 0 and the shaft as sub-mesh 1.
        ASSERT_EQ(m->subMeshCount(), 2);
        float head = frontShare(*m, 0), shaft = frontShare(*m, 1);
        EXPECT_GE(head, 0.14f) << static_cast<int>(kind);
        EXPECT_GE(shaft, 0.3f) << static_cast<int>(kind);
    }
}

}  // namespace
