#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/math/Vec3.h"
#include "engine/render/models/ModelLibrary.h"

namespace engine {
namespace {

constexpr size_t kTriangleCap = 5000;

std::string kindLabel(const ::testing::TestParamInfo<ModelKind>& info) {
    return ModelLibrary::kindName(info.param);
}

struct Extremes {
    Vec3 lo, hi;
};

Extremes extremes(const Mesh& m) {
    Extremes e{m.positions[0], m.positions[0]};
    for (const Vec3& p : m.positions) {
        e.lo = min(e.lo, p);
        e.hi = max(e.hi, p);
    }
    return e;
}

// Every vertex the sub-mesh's triangles use.
std::vector<Vec3> partVertices(const Mesh& m, int subMesh) {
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
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

float radial(const Vec3& p) {
    return std::sqrt(p.x * p.x + p.z * p.z);
}

class EveryKind : public ::testing::TestWithParam<ModelKind> {};

TEST_P(EveryKind, HasWellFormedSubMeshesUnderTheTriangleCap) {
    MeshPtr mesh = ModelLibrary::get(GetParam());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, ModelLibrary::kindName(GetParam()));
    ASSERT_GE(mesh->subMeshCount(), 2);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& list = mesh->subMeshes[s];
        EXPECT_FALSE(list.empty()) << "sub-mesh " << s;
        EXPECT_EQ(list.size() % 3, 0u) << "sub-mesh " << s;
        for (uint32_t i : list) {
            ASSERT_LT(i, mesh->positions.size()) << "sub-mesh " << s;
        }
    }
    EXPECT_LE(mesh->triangleCount(), kTriangleCap);
    for (const Vec3& n : mesh->normals) {
        ASSERT_NEAR(n.length(), 1.0f, 1e-3f);
    }
}

TEST_P(EveryKind, BoundsMatchThePositionsAndAreCentredAndUnitSized) {
    ModelKind kind = GetParam();
    MeshPtr mesh = ModelLibrary::get(kind);
    Extremes e = extremes(*mesh);
    EXPECT_TRUE(approxEqual(mesh->bounds().min(), e.lo, 1e-5f));
    EXPECT_TRUE(approxEqual(mesh->bounds().max(), e.hi, 1e-5f));
    EXPECT_TRUE(approxEqual(mesh->bounds().center, Vec3(), 1e-4f));
    Vec3 size = mesh->bounds().size();
    float largest = std::max({size.x, size.y, size.z});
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
    MeshPtr mesh = ModelLibrary::get(GetParam());
    const Mesh& m = *mesh;
    size_t triangles = 0, agreeing = 0, outwardVertices = 0;
    double volume = 0.0;
    for (const auto& list : m.subMeshes) {
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vec3& a = m.positions[list[t]];
            const Vec3& b = m.positions[list[t + 1]];
            const Vec3& c = m.positions[list[t + 2]];
            Vec3 n = m.normals[list[t]] + m.normals[list[t + 1]] + m.normals[list[t + 2]];
            ++triangles;
            agreeing += dot(cross(b - a, c - a), n) > 0.0f ? 1 : 0;
            // Divergence theorem: positive only when the surfaces face out of the solid.
            volume += dot(a, cross(b, c)) / 6.0;
        }
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
        outwardVertices += dot(m.normals[i], m.positions[i]) > 0.0f ? 1 : 0;
    }
    Vec3 size = m.bounds().size();
    EXPECT_GE(static_cast<double>(agreeing) / triangles, 0.99);
    EXPECT_GT(static_cast<double>(outwardVertices) / m.positions.size(), 0.55);
    EXPECT_GT(volume, 0.05 * size.x * size.y * size.z);
}

TEST_P(EveryKind, IsSharedAndItsColliderFitsTheShape) {
    ModelKind kind = GetParam();
    MeshPtr mesh = ModelLibrary::get(kind);
    EXPECT_EQ(ModelLibrary::get(kind), mesh);
    MeshPtr fresh = ModelLibrary::build(kind);
    EXPECT_NE(fresh, mesh);
    EXPECT_EQ(fresh->triangleCount(), mesh->triangleCount());

    Bounds box = ModelLibrary::colliderBox(kind);
    Bounds grown = box;
    grown.expand(1e-4f);
    for (const Vec3& p : mesh->positions) {
        ASSERT_TRUE(grown.contains(p));
    }
    Vec3 slack = box.size() - mesh->bounds().size();
    EXPECT_LE(std::max({slack.x, slack.y, slack.z}), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryKind, ::testing::ValuesIn(ModelLibrary::allKinds()),
                         kindLabel);

TEST(ModelLibrary, NamesAreDistinctAndReadBack) {
    std::set<std::string> names;
    for (ModelKind kind : ModelLibrary::allKinds()) {
        std::string name = ModelLibrary::kindName(kind);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(ModelLibrary::kindFromName(name), kind);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(ModelLibrary::kKindCount));
    EXPECT_FALSE(ModelLibrary::kindFromName("Teapot").has_value());
}

TEST(ModelLibrary, UnknownKindWarnsAndFallsBackToTheCube) {
    LogCapture log;
    MeshPtr mesh = ModelLibrary::get(static_cast<ModelKind>(99));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "Cube");
    EXPECT_TRUE(log.contains("Unknown model kind 99"));
}

// Slots: the floor faces out of the documented opening.
class SlotKind : public ::testing::TestWithParam<ModelKind> {};

TEST_P(SlotKind, FloorFacesTheOpening) {
    ModelKind kind = GetParam();
    MeshPtr mesh = ModelLibrary::get(kind);
    Vec3 opening = ModelLibrary::slotOpening(kind);
    ASSERT_NEAR(opening.length(), 1.0f, 1e-6f);
    Vec3 sum;
    for (uint32_t i : mesh->subMeshes[1]) {
        sum += mesh->normals[i];
    }
    EXPECT_GT(dot(normalized(sum), opening), 0.7f);
    // The floor lies at the back, away from the open side.
    EXPECT_LT(dot(centroid(partVertices(*mesh, 1)), opening), -0.1f);
}

INSTANTIATE_TEST_SUITE_P(Models, SlotKind,
                         ::testing::Values(ModelKind::CubeSlot, ModelKind::HexSlot,
                                           ModelKind::PencilSlot),
                         kindLabel);

TEST(ModelLibrary, PiecesHaveNoOpening) {
    for (ModelKind kind : ModelLibrary::allKinds()) {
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

TEST_P(PartPlacement, SitsAtItsEnd) {
    const PartAtEnd& c = GetParam();
    MeshPtr mesh = ModelLibrary::get(c.kind);
    Vec3 centre = centroid(partVertices(*mesh, c.subMesh));
    EXPECT_GT(centre.y * c.sign, 0.2f) << ModelLibrary::kindName(c.kind);
}

INSTANTIATE_TEST_SUITE_P(Models, PartPlacement,
                         ::testing::Values(PartAtEnd{ModelKind::Pencil, 2, -1.0f},
                                           PartAtEnd{ModelKind::Pencil, 1, -1.0f},
                                           PartAtEnd{ModelKind::Nail, 0, 1.0f},
                                           PartAtEnd{ModelKind::Screw, 0, 1.0f},
                                           PartAtEnd{ModelKind::FlatScrew, 0, 1.0f},
                                           PartAtEnd{ModelKind::Bulb, 1, -1.0f}));

TEST(ModelLibrary, PointedPiecesEndInAPointAtMinusY) {
    for (ModelKind kind :
         {ModelKind::Pencil, ModelKind::Nail, ModelKind::Screw, ModelKind::FlatScrew}) {
        MeshPtr mesh = ModelLibrary::get(kind);
        float lowest = mesh->bounds().min().y;
        for (const Vec3& p : mesh->positions) {
            if (p.y < lowest + 0.01f) {
                EXPECT_LT(radial(p), 0.01f) << ModelLibrary::kindName(kind);
            }
        }
    }
}

TEST(ModelLibrary, ScrewShaftsCarryAThread) {
    for (ModelKind kind : {ModelKind::Screw, ModelKind::FlatScrew}) {
        MeshPtr mesh = ModelLibrary::get(kind);
        float lo = 1.0f, hi = 0.0f;
        for (const Vec3& p : partVertices(*mesh, 1)) {
            if (std::fabs(p.y) < 0.15f) {
                lo = std::min(lo, radial(p));
                hi = std::max(hi, radial(p));
            }
        }
        EXPECT_GT(hi - lo, 0.025f) << ModelLibrary::kindName(kind);
    }
}

TEST(ModelLibrary, BulbFilamentIsInsideTheGlass) {
    MeshPtr mesh = ModelLibrary::get(ModelKind::Bulb);
    ASSERT_GE(mesh->subMeshCount(), 3);
    std::vector<Vec3> glass = partVertices(*mesh, 0);
    Bounds glassBox(glass[0], Vec3());
    for (const Vec3& p : glass) {
        glassBox.encapsulate(p);
    }
    for (const Vec3& p : partVertices(*mesh, 2)) {
        ASSERT_TRUE(glassBox.contains(p));
    }
}

TEST(ModelLibrary, BottleNarrowsToAMouthAtTheTop) {
    MeshPtr mesh = ModelLibrary::get(ModelKind::Bottle);
    float top = mesh->bounds().max().y, widest = mesh->bounds().extents.x;
    for (const Vec3& p : mesh->positions) {
        if (p.y > top * 0.8f) {
            EXPECT_LT(radial(p), widest * 0.8f);
        }
    }
}

}  // namespace
}  // namespace engine
