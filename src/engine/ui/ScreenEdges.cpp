/*
 * Tests and clamps screen points against a margin, each axis on its own. The overloads without a
 * size read the engine's current screen on every call and pass it to the explicit ones.
 */
#include "engine/ui/ScreenEdges.h"

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

float clampAxis(float v, float size, float margin) {
    // Here the lower bound would exceed the upper one: size 100 with margin 60 gives 60 and 40, so
    // the middle, 50, is used.
    if (size < 2.0f * margin) {
        return 0.5f * size;
    }
    return MathUtil::clamp(v, margin, size - margin);
}

float screenW() {
    return static_cast<float>(Engine::get().screenWidth());
}
float screenH() {
    return static_cast<float>(Engine::get().screenHeight());
}

}  // namespace

bool ScreenEdges::inside(const Vec2& p, float width, float height, float margin) {
    // A point that clamp has moved onto the margin line still fails this test.
    return p.x > margin && p.x < width - margin && p.y > margin && p.y < height - margin;
}

Vec2 ScreenEdges::clamp(const Vec2& p, float width, float height, float margin) {
    return {clampAxis(p.x, width, margin), clampAxis(p.y, height, margin)};
}

Vec3 ScreenEdges::clamp(const Vec3& p, float width, float height, float margin) {
    return {clampAxis(p.x, width, margin), clampAxis(p.y, height, margin), p.z};
}

bool ScreenEdges::inside(const Vec2& p, float margin) {
    return inside(p, screenW(), screenH(), margin);
}

Vec3 ScreenEdges::clamp(const Vec3& p, float margin) {
    return clamp(p, screenW(), screenH(), margin);
}

}  // namespace engine
