/*
 * Turns a list of points into ribbon quads in a mesh of the line's own. Changes to the points set
 * a dirty flag, while the look fields are public and so are compared with the values of the last
 * build; the late step rebuilds when either differs. A rebuild empties the mesh, walks the
 * segments, cuts them by the dash pattern and passes each drawn stretch to addPiece, which appends
 * one quad.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <memory>

namespace engine {

LineRenderer::LineRenderer() {
    mesh = std::make_shared<Mesh>();
    mesh->name = "Line";
    mesh->subMeshes.resize(1);
    Material look;
    look.name = "Line";
    look.unlit = true;
    materials.push_back(look);
}

// The base copy shares the mesh pointer, so the mesh is cloned here; otherwise rebuilding one line
// would redraw the other. dirty_ is not copied and starts true, so the copy rebuilds at its next
// late step.
LineRenderer::LineRenderer(const LineRenderer& o)
    : ComponentOf<LineRenderer, MeshRenderer>(o),
      width(o.width),
      dashLength(o.dashLength),
      gapLength(o.gapLength),
      facing(o.facing),
      points_(o.points_) {
    mesh = std::make_shared<Mesh>(*o.mesh);
    mesh->markChanged();
}

void LineRenderer::setPointCount(size_t n) {
    if (n != points_.size()) {
        points_.resize(n);
        dirty_ = true;
    }
}

void LineRenderer::setPoint(size_t i, const Vec3& p) {
    if (i < points_.size() && points_[i] != p) {
        points_[i] = p;
        dirty_ = true;
    }
}

void LineRenderer::setPoints(const std::vector<Vec3>& points) {
    points_.assign(points.begin(), points.end());
    dirty_ = true;
}

float LineRenderer::length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) {
        sum += distance(points_[i - 1], points_[i]);
    }
    return sum;
}

bool LineRenderer::lookChanged() const {
    return width != builtWidth_ || dashLength != builtDash_ || gapLength != builtGap_ ||
           facing != builtFacing_;
}

void LineRenderer::onLateFrame() {
    if (dirty_ || lookChanged()) {
        rebuild();
    }
}

void LineRenderer::addPiece(const Vec3& a, const Vec3& b) {
    Vec3 side = cross(facing, b - a);
    if (side.sqrLength() < 1e-12f) {
        return;  // no length, or running along the facing: nothing to see
    }
    // With facing (0, 0, -1), a piece along +x and width 0.1, side becomes (0, -0.05, 0): half the
    // width to each side of the line.
    side = side.normalized() * (0.5f * width);
    Mesh& m = *mesh;
    const auto base = static_cast<uint32_t>(m.positions.size());
    const Vec3 corners[4] = {a - side, b - side, b + side, a + side};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec3 normal = facing.normalized();
    for (int k = 0; k < 4; ++k) {
        m.positions.push_back(corners[k]);
        m.normals.push_back(normal);
        m.uvs.push_back(uvs[k]);
    }
    // Both windings, so the ribbon shows from either side whatever way the line turns.
    const uint32_t order[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    for (uint32_t k : order) {
        m.subMeshes[0].push_back(base + k);
    }
}

void LineRenderer::rebuild() {
    Mesh& m = *mesh;
    // clear() keeps the capacity: a line redrawn every frame stops allocating once it has grown.
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.subMeshes.resize(1);
    m.subMeshes[0].clear();
    // A pattern too fine to see (or to store) is drawn solid.
    constexpr float kMostDashes = 10000.0f;
    const float period = dashLength + gapLength;
    const bool dashed = gapLength > 0.0f && dashLength > 0.0f && length() / period <= kMostDashes;
    // Where in the dash pattern the line stands: [0, dashLength) draws, the rest is a gap.
    float phase = 0.0f;
    // The phase carries over from segment to segment, so the pattern runs on around corners. With
    // dash 2 and gap 1, a segment of 2.5 ends half way through the gap; the next one skips 0.5
    // before it draws.
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vec3 a = points_[i - 1];
        const Vec3 b = points_[i];
        const float len = distance(a, b);
        if (!dashed) {
            addPiece(a, b);
            continue;
        }
        if (len <= 0.0f) {
            continue;
        }
        float at = 0.0f;
        while (at < len) {
            const bool drawing = phase < dashLength;
            const float run = std::min(len - at, (drawing ? dashLength : period) - phase);
            if (!(run > 0.0f) || at + run == at) {
                break;  // rounding left nothing to walk
            }
            if (drawing) {
                addPiece(lerpUnclamped(a, b, at / len), lerpUnclamped(a, b, (at + run) / len));
            }
            at += run;
            phase += run;
            // Summed floats can stop just short of the period; snapping to 0 starts the next dash
            // instead of walking a sliver of gap.
            if (phase >= period - 1e-6f) {
                phase = 0.0f;
            }
        }
    }
    m.recalculateBounds();
    m.markChanged();
    dirty_ = false;
    builtWidth_ = width;
    builtDash_ = dashLength;
    builtGap_ = gapLength;
    builtFacing_ = facing;
}

}  // namespace engine
