#pragma once
// The studio's small helpers shared by gameplay code: the list shuffle every board builder uses,
// and the canvas lookup of controls placed on world-space canvases.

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
};

}  // namespace framework
