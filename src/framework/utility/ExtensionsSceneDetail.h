#pragma once
// The engine types the scene helpers of Extensions work on, and the untemplated half of its
// templated scene look-ups.

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiHit.h"

namespace engine {
class Camera;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace framework::detail {

// The object at the end of a slash path that starts at a root of the active scene; throws
// std::invalid_argument ("The path is null", "The path is corrupt") when there is none.
engine::GameObject& objectOnScenePath(std::string_view path);

// The element whose transform is strictly better placed than every earlier one: nearest when
// `farthest` is false, else farthest. The search starts from `start` (infinity for the nearest,
// 0 for the farthest), so an element must beat it to be returned at all.
template <class T>
T* bestByDistance(const engine::Transform& from, const std::vector<T*>& items, bool farthest) {
    engine::Vec3 here = from.position();
    T* best = nullptr;
    float bestDistance = farthest ? 0.0f : std::numeric_limits<float>::infinity();
    for (T* item : items) {
        if (!item) {
            continue;
        }
        float d = engine::distance(item->transform().position(), here);
        if (farthest ? d > bestDistance : d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace framework::detail
