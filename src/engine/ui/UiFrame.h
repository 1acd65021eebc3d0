#pragma once
// Where a UI element is: its rectangle in its own space (relative to its pivot) and the matrix
// from that space to its canvas's space (screen pixels for overlay canvases, world units for
// world-space ones).

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/ui/Rect.h"

namespace engine {

struct UiFrame {
    Mat4 matrix;
    Rect rect;

    Vec2 toCanvas(const Vec2& local) const {
        return matrix.multiplyPoint3x4(Vec3(local.x, local.y, 0.0f)).xy();
    }
    // The inverse of toCanvas in the plane; false when the element is squashed flat.
    bool toLocal(const Vec2& p, Vec2& local) const {
        float a = matrix.m[0], b = matrix.m[1], c = matrix.m[4], d = matrix.m[5];
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) {
            return false;
        }
        float px = p.x - matrix.m[12], py = p.y - matrix.m[13];
        local = {(d * px - c * py) / det, (a * py - b * px) / det};
        return true;
    }
    // Axis-aligned bounds of the rectangle in canvas space (x and y only).
    Rect bounds() const {
        Vec2 c0 = toCanvas(rect.min()), c1 = toCanvas(rect.max());
        Vec2 c2 = toCanvas({rect.xMin(), rect.yMax()}), c3 = toCanvas({rect.xMax(), rect.yMin()});
        return Rect::fromMinMax(min(min(c0, c1), min(c2, c3)), max(max(c0, c1), max(c2, c3)));
    }
};

// What the canvas groups above an element make of it: its fade, and whether taps stop on it
// and its controls click.
struct UiGroup {
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;

    bool operator==(const UiGroup&) const = default;
};

}  // namespace engine
