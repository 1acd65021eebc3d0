#pragma once
// A text label placed in the 3D scene (numbers on pieces, captions on 3D buttons). It lies in
// its transform's local x/y plane, centred on the transform, and reads the right way round to
// a viewer looking along the transform's forward.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/ui/TextAlign.h"

namespace engine {

class WorldText : public ComponentOf<WorldText> {
  public:
    Color color = Color::white();
    // Height of a line in world units (before the transform's scale).
    float fontSize = 1.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    // The block the text is aligned in, in world units, centred on the transform.
    Vec2 size{1.0f, 1.0f};
    bool bold = false;

    const std::string& text() const { return text_; }
    void setText(std::string_view s) { text_.assign(s.data(), s.size()); }
    // Label space (x right, y up along the text, the block centred on 0) to world.
    Mat4 matrix() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    std::string text_;
};

}  // namespace engine
