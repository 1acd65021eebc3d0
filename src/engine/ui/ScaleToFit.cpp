/*
 * Scales an element down uniformly until its sizeDelta fits the parent's rectangle less the
 * margins, working afresh from the unscaled size each time.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScaleToFit::fit() {
    RectTransform* rt = getComponent<RectTransform>();
    const Transform* parent = transform().parent();
    if (!rt || !parent) {
        return;
    }
    Vec2 room = RectTransform::rectOf(*parent).size() - Vec2(margin, margin) * 2.0f;
    Vec2 size = rt->sizeDelta();
    // Negated comparisons also turn away NaN, before the divisions below.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(room.x > 0.0f) || !(room.y > 0.0f)) {
        return;
    }
    // A 600x800 element with 300x600 of room gets min(1, 0.5, 0.75) = 0.5.
    float s = std::min({1.0f, room.x / size.x, room.y / size.y});
    Vec3 now = transform().localScale();
    if (now.x != s || now.y != s) {
        transform().setLocalScale(Vec3(s, s, 1.0f));
    }
}

}  // namespace engine
