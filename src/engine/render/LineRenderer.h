#pragma once
// A line through points in its object's local space, drawn as a flat unlit ribbon `width` wide
// whose face looks along `facing` (towards -z, as sprites face, by default), solid or dashed. It
// is a mesh renderer underneath, so it draws, culls and clones like one; its mesh is rebuilt in
// the late step of a frame in which the points or the look changed, reusing its storage.

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class LineRenderer : public ComponentOf<LineRenderer, MeshRenderer> {
  public:
    float width = 0.1f;
    // Length of each drawn piece and of each gap along the line; a gap of 0 draws it solid.
    float dashLength = 0.0f;
    float gapLength = 0.0f;
    Vec3 facing{0.0f, 0.0f, -1.0f};

    LineRenderer();
    // The copy draws from a mesh of its own.
    LineRenderer(const LineRenderer& o);

    size_t pointCount() const { return points_.size(); }
    const Vec3& point(size_t i) const { return points_[i]; }
    // Grows with the origin; shrinking drops the last points.
    void setPointCount(size_t n);
    // Ignored past the end.
    void setPoint(size_t i, const Vec3& p);
    void setPoints(const std::vector<Vec3>& points);
    const Color& color() const { return materials.front().color; }
    void setColor(const Color& c) { material().color = c; }

    // Builds the ribbon now (the late step does it on its own when something changed).
    void rebuild();
    // Along the whole line, dashes and gaps included.
    float length() const;

  protected:
    void onLateFrame() override;

  private:
    void addPiece(const Vec3& a, const Vec3& b);
    bool lookChanged() const;

    std::vector<Vec3> points_;
    bool dirty_ = true;
    // The look the mesh was last built with.
    float builtWidth_ = -1.0f;
    float builtDash_ = 0.0f;
    float builtGap_ = 0.0f;
    Vec3 builtFacing_;
};

}  // namespace engine
