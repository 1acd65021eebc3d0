/*
 * Meshes a round face with a recess by laying a grid over the disc and sorting its cells into cut
 * and uncut. Column positions are chosen first, then each column gets its own row positions,
 * always the same number, so cells pair up by index across neighbouring columns. The grid lines
 * follow the recess's edges, which lets one test per cell decide whether it is drawn at surface or
 * floor height. Walls then close the step between cut and uncut neighbours. The public queries for
 * cut, floor height and floor normal are the ones the mesh itself is built from.
 */
#include "engine/render/models/RecessedDisc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

struct Corner {
    float x;
    float z;
};

// Sorted, de-duplicated column positions: the rim lathe's own corners (so the rim matches it
// exactly), the cut's edges, and extra lines where the gaps would be coarse.
std::vector<float> columnLines(const RecessedDiscShape& s) {
    std::vector<float> xs;
    const int n = std::max(4, s.rimSegments);
    // Half a turn is enough because each column meets the circle at both +z and -z; 32 segments
    // give 17 positions.
    for (int j = 0; j <= n / 2; ++j) {
        xs.push_back(s.radius * std::cos(2.0f * MathUtil::kPi * j / n));
    }
    xs.push_back(-s.halfWidth);
    xs.push_back(s.halfWidth);
    if (s.armLength > 0.0f) {
        xs.push_back(-s.armLength);
        xs.push_back(s.armLength);
    }
    std::sort(xs.begin(), xs.end());
    std::vector<float> out;
    const float maxGap = s.radius * std::max(0.01f, s.maxColumnGap);
    for (float x : xs) {
        // Lines closer than this, such as a cut edge landing on a rim corner, merge into the first
        // one instead of leaving a sliver column.
        if (!out.empty() && x - out.back() < 1e-4f) {
            continue;
        }
        if (!out.empty()) {
            float from = out.back();
            // With radius 0.2 and maxColumnGap 0.125 the limit is 0.025, so a gap of 0.0375
            // becomes two pieces with one added line.
            int pieces = static_cast<int>(std::ceil((x - from) / maxGap));
            for (int k = 1; k < pieces; ++k) {
                out.push_back(from + (x - from) * k / pieces);
            }
        }
        out.push_back(x);
    }
    return out;
}

// How a cross's column lines split their rows: beyond the arm, along the arm, across the middle
// arm, along the arm, beyond it. Sixteen rows go 3, 4, 2, 4, 3.
std::array<int, 5> crossRowCounts(int rows) {
    auto share = [rows](int sixteenths) {
        return std::max(1, static_cast<int>(std::lround(rows * sixteenths / 16.0f)));
    };
    int outer = share(3), arm = share(4);
    int middle = std::max(1, rows - 2 * outer - 2 * arm);
    return {outer, arm, middle, arm, outer};
}

// Sums the five shares instead of returning the requested count, since rounding and the minimum of
// one row each can change the total: 8 rows split into 2, 2, 1, 2, 2, which is 9.
int rowCount(const RecessedDiscShape& s) {
    int rows = std::max(2, s.rows);
    if (s.armLength <= 0.0f) {
        return rows;
    }
    int total = 0;
    for (int c : crossRowCounts(rows)) {
        total += c;
    }
    return total;
}

// Rows along one column line. Lines that cross the cut's ends put rows exactly on them, so every
// cut edge lies along the grid; all lines get the same number of rows.
std::vector<float> rowSamples(const RecessedDiscShape& s, float x) {
    // Half the disc's chord at this x. It is zero at x = ±radius, where the whole column collapses
    // to a point; the clamp keeps rounding from giving a negative root.
    float zmax = std::sqrt(std::max(0.0f, s.radius * s.radius - x * x));
    std::vector<float> zs;
    // The margin keeps the outermost sections from having almost no length. Shorter columns are
    // divided evenly below.
    if (s.armLength > 0.0f && zmax > s.armLength + 1e-4f) {
        const float w = s.halfWidth, l = s.armLength;
        const float breaks[] = {-zmax, -l, -w, w, l, zmax};
        const std::array<int, 5> counts = crossRowCounts(std::max(2, s.rows));
        zs.push_back(-zmax);
        for (int seg = 0; seg < 5; ++seg) {
            for (int k = 1; k <= counts[seg]; ++k) {
                zs.push_back(MathUtil::lerpUnclamped(breaks[seg], breaks[seg + 1],
                                                     static_cast<float>(k) / counts[seg]));
            }
        }
        return zs;
    }
    const int rows = rowCount(s);
    for (int k = 0; k <= rows; ++k) {
        zs.push_back(MathUtil::lerpUnclamped(-zmax, zmax, static_cast<float>(k) / rows));
    }
    return zs;
}

}  // namespace

// Doesn't check the disc's radius. The comparisons are strict, so points exactly on an edge count
// as uncut.
bool RecessedDisc::inCut(const RecessedDiscShape& s, float x, float z) {
    float ax = std::fabs(x), az = std::fabs(z);
    if (s.armLength <= 0.0f) {
        return ax < s.halfWidth;
    }
    return (ax < s.halfWidth && az < s.armLength) || (az < s.halfWidth && ax < s.armLength);
}

float RecessedDisc::floorAt(const RecessedDiscShape& s, float x, float z) {
    if (s.armLength <= 0.0f || s.centreDrop == 0.0f) {
        return s.floorY;
    }
    // The larger coordinate is the distance along the arm. With armLength 0.1, centreDrop 0.02 and
    // floorY 0.05, the floor is at 0.03 in the centre, 0.04 halfway and 0.05 at the end.
    float along = std::max(std::fabs(x), std::fabs(z));
    return s.floorY - s.centreDrop * (1.0f - MathUtil::clamp01(along / s.armLength));
}

Vec3 RecessedDisc::floorNormal(const RecessedDiscShape& s, float x, float z) {
    if (s.armLength <= 0.0f || s.centreDrop == 0.0f) {
        return Vec3::up();
    }
    // The floor rises along whichever axis is further out, towards the arm's end.
    float slope = s.centreDrop / s.armLength;
    // The normal leans back towards the centre: a slope of 0.2 at positive x gives (-0.2, 1, 0)
    // before normalizing. Ties use the x axis.
    if (std::fabs(x) >= std::fabs(z)) {
        return normalized(Vec3(x < 0.0f ? slope : -slope, 1.0f, 0.0f));
    }
    return normalized(Vec3(0.0f, 1.0f, z < 0.0f ? slope : -slope));
}

void RecessedDisc::build(MeshBuilder& builder, const RecessedDiscShape& s) {
    // Calling an empty std::function throws, so a shape lacking either callback adds nothing to
    // the builder.
    if (!s.height || !s.normal || s.radius <= 0.0f) {
        return;
    }
    const std::vector<float> xs = columnLines(s);
    std::vector<std::vector<float>> zs;
    zs.reserve(xs.size());
    for (float x : xs) {
        zs.push_back(rowSamples(s, x));
    }
    const size_t strips = xs.size() - 1;
    // Taken from the first column but valid for every one, because rowSamples returns equal counts
    // on both of its paths.
    const size_t rows = zs[0].size() - 1;

    // Corners run along +z, then +x, then back, so by the right-hand rule the cell faces +y. The
    // wall code below also relies on this order.
    auto cellCorners = [&](size_t i, size_t k, Corner out[4]) {
        out[0] = {xs[i], zs[i][k]};
        out[1] = {xs[i], zs[i][k + 1]};
        out[2] = {xs[i + 1], zs[i + 1][k + 1]};
        out[3] = {xs[i + 1], zs[i + 1][k]};
    };
    auto centroid = [](const Corner c[4]) {
        return Corner{(c[0].x + c[1].x + c[2].x + c[3].x) * 0.25f,
                      (c[0].z + c[1].z + c[2].z + c[3].z) * 0.25f};
    };
    std::vector<std::vector<bool>> cut(strips, std::vector<bool>(rows));
    for (size_t i = 0; i < strips; ++i) {
        for (size_t k = 0; k < rows; ++k) {
            Corner c[4];
            cellCorners(i, k, c);
            // Corners can lie exactly on a cut edge, where rounding could tip the test either way;
            // the centroid is clear of it.
            Corner m = centroid(c);
            cut[i][k] = inCut(s, m.x, m.z);
        }
    }

    // The surface and the cut's floor at each grid point, which up to four cells share.
    struct Sample {
        float top = 0.0f, bottom = 0.0f;
        Vec3 normal;
    };
    std::vector<std::vector<Sample>> samples(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        samples[i].reserve(zs[i].size());
        for (float z : zs[i]) {
            samples[i].push_back({s.height(xs[i], z), floorAt(s, xs[i], z), s.normal(xs[i], z)});
        }
    }
    // Grid steps from a cell's first corner to each of its corners, in cellCorners' order.
    constexpr size_t kCornerStrip[4] = {0, 0, 1, 1};
    constexpr size_t kCornerRow[4] = {0, 1, 1, 0};

    const float span = 2.0f * s.radius;
    auto uvAt = [&](float x, float z) { return Vec2(x / span + 0.5f, z / span + 0.5f); };
    auto bottomAt = [&](float x, float z) { return std::min(s.height(x, z), floorAt(s, x, z)); };
    for (size_t i = 0; i < strips; ++i) {
        for (size_t k = 0; k < rows; ++k) {
            Corner c[4];
            cellCorners(i, k, c);
            uint32_t idx[4];
            for (int q = 0; q < 4; ++q) {
                const Sample& at = samples[i + kCornerStrip[q]][k + kCornerRow[q]];
                // Decided per corner: where the surface is already at or below the floor, a cut
                // cell stays on the surface, so the recess runs out smoothly.
                bool onFloor = cut[i][k] && at.bottom < at.top;
                float y = onFloor ? at.bottom : at.top;
                Vec3 n = onFloor ? floorNormal(s, c[q].x, c[q].z) : at.normal;
                // Each cell adds its own vertices, so floor and surface can have different heights
                // and normals at a shared grid point.
                idx[q] = builder.addVertex({c[q].x, y, c[q].z}, n, uvAt(c[q].x, c[q].z));
            }
            builder.addQuad(idx[0], idx[1], idx[2], idx[3]);
        }
    }

    // A wall wherever a cut cell meets an uncut one, facing into the cut.
    auto wall = [&](Corner e0, Corner e1, Corner cutSide) {
        // Horizontal and perpendicular to the edge, but its side depends on the corner order. An
        // edge running along +z gives +x, which is flipped when the cut lies towards -x.
        Vec3 n(e1.z - e0.z, 0.0f, e0.x - e1.x);
        Vec3 toCut(cutSide.x - e0.x, 0.0f, cutSide.z - e0.z);
        if (dot(n, toCut) < 0.0f) {
            n = -n;
        }
        uint32_t a = builder.addVertex({e0.x, s.height(e0.x, e0.z), e0.z}, n);
        uint32_t b = builder.addVertex({e1.x, s.height(e1.x, e1.z), e1.z}, n);
        // bottomAt never exceeds the surface height, so the wall shrinks to nothing where the cut
        // runs out instead of rising above the face.
        uint32_t c = builder.addVertex({e1.x, bottomAt(e1.x, e1.z), e1.z}, n);
        uint32_t d = builder.addVertex({e0.x, bottomAt(e0.x, e0.z), e0.z}, n);
        builder.addQuad(a, b, c, d);
    };
    for (size_t i = 0; i < strips; ++i) {
        for (size_t k = 0; k < rows; ++k) {
            Corner c[4];
            cellCorners(i, k, c);
            // Looking only at the next row and next column visits each inner edge once. Rim edges
            // have no neighbour, so a slot gets no wall at its ends.
            if (k + 1 < rows && cut[i][k] != cut[i][k + 1]) {
                Corner other[4];
                cellCorners(i, k + 1, other);
                wall(c[1], c[2], cut[i][k] ? centroid(c) : centroid(other));
            }
            if (i + 1 < strips && cut[i][k] != cut[i + 1][k]) {
                Corner other[4];
                cellCorners(i + 1, k, other);
                // Corners 3 and 2 are the edge shared with the next column, as 1 and 2 are with
                // the next row.
                wall(c[3], c[2], cut[i][k] ? centroid(c) : centroid(other));
            }
        }
    }
}

}  // namespace engine
