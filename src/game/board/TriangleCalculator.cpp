/*
 * Keeps the first catalogue created as the shared instance, then on the first frame builds its
 * triangle from the generator's depth.
 */
#include "game/board/TriangleCalculator.h"

#include <string>

#include "engine/core/Log.h"
#include "game/board/PyramidGenerator.h"

namespace game {

void TriangleCalculator::onCreate() {
    if (!instance) {
        instance = this;
    }
}

void TriangleCalculator::onDestroy() {
    // A duplicate never took the slot, so its destruction leaves the first one registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void TriangleCalculator::onFirstFrame() {
    generator = PyramidGenerator::instance;
    int depth = generator ? generator->pyramidDepth : 0;
    // Without a generator, or with a negative depth, the matrix is empty and nothing is logged.
    triangleMatrix.assign(static_cast<size_t>(std::max(depth, 0)),
                          std::vector<int>(static_cast<size_t>(std::max(depth, 0)), 0));
    for (int r = 0; r < depth; ++r) {
        std::string line;
        for (int c = 0; c < depth; ++c) {
            // Row r starts with depth - r ones: depth 3 gives 1 1 1, 1 1 0, 1 0 0.
            int v = c <= depth - 1 - r ? 1 : 0;
            triangleMatrix[static_cast<size_t>(r)][static_cast<size_t>(c)] = v;
            if (c > 0) {
                line += ' ';
            }
            line += std::to_string(v);
        }
        engine::Log::debug("{}", line);
    }
}

}  // namespace game
