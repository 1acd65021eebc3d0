#pragma once
// The studio's static utility kit: number and text formatting, parsing, dates, random choice,
// remapping and small maths, transforms and screen UI, JSON and collections, device, files, and
// waits. The implementation is split by family (Extensions*.cpp) to keep each file small.

#include <utility>
#include <vector>

#include "engine/core/Random.h"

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

    // ---- end of remapping and maths ----


    // ---- transforms, scene objects and screen UI ----

    // ---- end of transforms, scene objects and screen UI ----


    // ---- component copies, textures, tweens, waits and delayed actions ----

    // ---- end of copies, textures, tweens and waits ----
};

}  // namespace framework
