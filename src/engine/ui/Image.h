#pragma once
// A UI picture: a named sprite (or a plain rectangle without one), tinted by the colour and
// optionally shown only in part, as progress bars and timers do.

#include <string>

#include "engine/ui/FillMethod.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteInfo.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
  public:
    // Name in the SpriteRegistry; empty draws a plain rectangle in the colour. Sprites with a
    // border are drawn nine-sliced.
    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    // See FillMethod for the origins; values out of range wrap round.
    int fillOrigin = 0;
    // Radial fills only.
    bool fillClockwise = true;
    // Shrinks the drawn picture to the sprite's proportions inside the rectangle, about the pivot.
    bool preserveAspect = false;

    // The part shown, 0..1: 1 is the whole picture.
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not-a-number counts as 0.
    void setFillAmount(float amount);

    // Null without a sprite or for a name the registry does not know (logged once).
    const SpriteInfo* spriteInfo() const;

    bool describe(UiDrawItem& item) const override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
