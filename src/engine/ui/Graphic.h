#pragma once
// Base of the UI elements that draw something (images, text): a colour, whether taps stop on
// it, and what it hands the renderer.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawItem;

class Graphic : public Component {
  public:
    using KindOwner = Graphic;
    static constexpr Kind kKind = kGraphicKind;
    Graphic() : Component(kGraphicKind) {}

    // Whether the UI ray cast sees this element (and so whether it takes or blocks taps).
    bool raycastTarget = true;

    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    void setAlpha(float a) { color_.a = a; }
    // A passing multiplier set by controls (a pressed button darkens its graphic); drawn on top
    // of the colour without changing it.
    const Color& tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }

    // The object's RectTransform; one is added when it has none.
    RectTransform& rectTransform();
    // The canvas that lays this element out; null outside any canvas.
    Canvas* canvas() const;

    // Fills in the fields of its kind (the placement and colour are already set, and an image
    // may narrow localRect); false when there is nothing to draw.
    virtual bool describe(UiDrawItem& item) const = 0;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace engine
