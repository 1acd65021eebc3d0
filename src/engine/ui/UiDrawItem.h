#pragma once
// One thing the window renderer draws for the UI: an image or a text block, with everything it
// needs already resolved (placement, final colour, sprite, fill, text settings). Strings view
// into the components, so a list is good until the UI changes.

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/TextAlign.h"

namespace engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const Canvas* canvas = nullptr;
    const Graphic* graphic = nullptr;
    bool worldSpace = false;
    // Overlay: the element's screen-pixel bounds. World space: the same as localRect.
    Rect rect;
    // The rectangle in the element's own space; with matrix it gives the exact (maybe turned)
    // quad: matrix maps it to screen pixels (overlay) or world units (world space).
    Rect localRect;
    Mat4 matrix;
    // Colour times any control tint, alpha times every canvas group above.
    Color color;

    // Images.
    std::string_view sprite;
    const SpriteInfo* spriteInfo = nullptr;  // null for no sprite or an unknown one
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Text: size in screen pixels on overlay canvases, in canvas units on world-space ones.
    std::string_view text;
    float fontSize = 0.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
