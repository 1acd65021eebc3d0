/*
 * Finds a transform's canvas by handing the search to engine::Canvas::nearest.
 */
#include "framework/utility/Extensions.h"

#include "engine/ui/Canvas.h"

namespace framework {

engine::Canvas* Extensions::GetCanvas(const engine::Transform& t) {
    return engine::Canvas::nearest(t);
}

}  // namespace framework
