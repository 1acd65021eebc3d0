/*
 * Works out the vertical angle that matches a horizontal one.
 */
#include "framework/camera/HorizontalLens.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace framework {

float HorizontalLens::verticalFieldOfView(float horizontalFov, float aspect) {
    using engine::MathUtil;
    // Aspect divides the tangent of the half angle, not the angle itself: 90 degrees at aspect 2
    // gives 2 * atan(0.5), about 53.1 degrees.
    return 2.0f * std::atan(std::tan(horizontalFov * MathUtil::kDeg2Rad / 2.0f) / aspect) *
           MathUtil::kRad2Deg;
}

}  // namespace framework
