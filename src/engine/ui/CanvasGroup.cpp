/*
 * Stores a canvas group's alpha and marks a change even when the value is the same.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

void CanvasGroup::setAlpha(float a) {
    alpha_ = std::isnan(a) ? 1.0f : MathUtil::clamp01(a);
    markChanged();
}

}  // namespace engine
