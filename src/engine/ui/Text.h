#pragma once
// A UI text label: one string drawn in the rectangle at a font size in canvas units.

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlign.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
  public:
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;

    const std::string& text() const { return text_; }
    // Reuses the label's storage, so refreshing a counter every frame does not allocate.
    void setText(std::string_view s) { text_.assign(s.data(), s.size()); }

    bool describe(UiDrawItem& item) const override;

  private:
    std::string text_;
};

}  // namespace engine
