/*
 * Gathers the world corners of the drawn meshes under an object, projects each through the camera
 * and wraps the results in a rectangle. One corner at or behind the eye plane makes the whole
 * query fail, and out is then left as it was.
 */
#include "engine/render/ScreenBounds.h"

#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void ScreenBounds::corners(const GameObject& o, std::vector<Vec3>& out) {
    // Asked for every part of a board at once: the list of renderers is kept between calls.
    thread_local std::vector<MeshRenderer*> renderers;
    renderers.clear();
    o.getComponentsInChildren<MeshRenderer>(renderers);
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh || !r->activeAndEnabled()) {
            continue;
        }
        Vec3 box[8];
        r->worldCorners(box);
        out.insert(out.end(), std::begin(box), std::end(box));
    }
}

bool ScreenBounds::of(const Camera& camera, const GameObject& o, Rect& out) {
    std::vector<Vec3> points;
    corners(o, points);
    Vec2 lo, hi;
    bool any = false;
    for (const Vec3& c : points) {
        Vec3 s = camera.worldToScreenPoint(c);
        // Written as a negation so that a NaN depth is refused too.
        if (!(s.z > 0.0f)) {
            return false;
        }
        // The first corner seeds both ends; starting from a default value could stretch the
        // rectangle to a point no corner reached.
        lo = any ? min(lo, s.xy()) : s.xy();
        hi = any ? max(hi, s.xy()) : s.xy();
        any = true;
    }
    if (any) {
        out = Rect::fromMinMax(lo, hi);
    }
    return any;
}

}  // namespace engine
