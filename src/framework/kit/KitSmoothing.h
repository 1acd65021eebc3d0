#pragma once
// The step-sized easing the kit's runners share: a fixed share of the way per physics step.

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vec3.h"

namespace framework {

struct KitSmoothing {
    // clamp(step x 10, 0, 1): a tenth of the step in seconds, i.e. 0.2 at the 0.02 s step.
    static float stepFactor() {
        return engine::MathUtil::clamp(engine::Time::kFixedStep * 10.0f, 0.0f, 1.0f);
    }
    static engine::Vec3 toward(const engine::Vec3& v, const engine::Vec3& goal) {
        return v + (goal - v) * stepFactor();
    }
};

}  // namespace framework
