#pragma once
// The studio's static utility kit: number and text formatting, parsing, dates, random choice,
// remapping and small maths, transforms and screen UI, JSON and collections, device, files, and
// waits. The implementation is split by family (Extensions*.cpp) to keep each file small.

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/IVec3.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "framework/utility/RemapType.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace framework {

class Extensions {
  public:
    // Fisher-Yates on the engine's shared generator: for k from the end down to 1, swap k with a
    // uniform index in [0, k]. Lists of fewer than two elements stay as they are.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
            int r = engine::Random::range(0, k + 1);
            std::swap(list[r], list[k]);
        }
    }

    // The first canvas on t or on its ancestors, walking up parent by parent; null when the top
    // is reached without one.
    static engine::Canvas* GetCanvas(const engine::Transform& t);

    // ---- number and text formatting, parsing, dates and timestamps ----

    // ---- end of formatting, parsing and dates ----


    // ---- random choice, JSON and collections, device and Android, files ----

    // ---- end of random choice, JSON, collections, device and files ----


    // ---- remapping, interpolation and small maths ----

    // value's place in min1..max1 carried onto min2..max2, unclamped:
    // (value - min1) / (max1 - min1) * (max2 - min2) + min2. Equal min1 and max1 give what the
    // division by zero gives (an infinity, or NaN when value is min1 too), as callers expect.
    static float Remap(float value, float min1, float max1, float min2, float max2);
    // The same mapping under other parameter names.
    static float RemapNew(float value, float from1, float to1, float from2, float to2);
    // The variant `type` selects (see RemapType): (value - A) / (B - A) * (D - C) + C with A, B, C,
    // D that member's ordering of the end points; f3 is the plain Remap. A value outside f1..f24
    // gives -1e11.
    static float Remap(RemapType type, float value, float min1, float max1, float min2, float max2);
    static constexpr float kUnknownRemapType = -1e11f;

    // Where value's projection falls on the segment a -> b, clamped to [0, 1]; 0 when a and b are
    // the same position (engine::vectorsEqual).
    static float InverseLerp(const engine::Vec3& a, const engine::Vec3& b,
                             const engine::Vec3& value);
    // The same over red, green, blue and alpha; 0 when a and b are the same colour
    // (engine::colorsEqual).
    static float InverseLerp(const engine::Color& a, const engine::Color& b,
                             const engine::Color& value);

    // t cubed: slow start. Not clamped.
    static float EaseIn(float t);
    // 1 - (1 - t) cubed: slow finish. Not clamped.
    static float EaseOut(float t);
    // Element by element; t is clamped to [0, 1].
    static engine::Mat4 MatrixLerp(const engine::Mat4& from, const engine::Mat4& to, float t);

    // The angle in degrees wrapped into [0, 360): 370 gives 10, -10 gives 350, 360 gives 0.
    static float Clamp0360(float angle);

    // The largest n >= 2 dividing both a and b, else 1. Meant for positive arguments: any
    // argument below 2 gives 1, so GCD(0, 5) is 1 and GCD(-4, 8) is 1.
    static int GCD(int a, int b);

    static float Distance(const engine::Vec3& a, const engine::Vec3& b);
    // v turned counter-clockwise by `degrees`.
    static engine::Vec2 Rotate(const engine::Vec2& v, float degrees);
    // The rotation of these Euler angles in degrees, the engine's order (z, then x, then y).
    static engine::Quat ToQuaternion(const engine::Vec3& eulerDegrees);

    // Slot `current` of a grid on the ground plane filled row by row, `column` slots to a row,
    // `offset` apart: ((current % column) * offset, 0, (current / column) * offset). The transform
    // is not read. A column below 1 throws std::invalid_argument.
    static engine::Vec3 XZFormation(const engine::Transform& t, int current, int column,
                                    float offset);

    // (x, y).
    static engine::Vec2 ToV2(const engine::Vec3& v);
    // (x, 0, z).
    static engine::Vec3 Flat(const engine::Vec3& v);
    // Each component truncated toward zero; beyond the int range it stops at the limit, and NaN
    // gives 0.
    static engine::IVec3 ToVector3Int(const engine::Vec3& v);

    // ---- end of remapping and maths ----


    // ---- transforms, scene objects and screen UI ----

    // ---- end of transforms, scene objects and screen UI ----


    // ---- component copies, textures, tweens, waits and delayed actions ----

    // ---- end of copies, textures, tweens and waits ----
};

}  // namespace framework
