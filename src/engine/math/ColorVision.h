#pragma once
// How colours look to people with the common colour-vision deficiencies, and how far apart two
// colours look: the dichromat simulations of Machado, Oliveira and Fernandes (2009, severity 1)
// and the CIEDE2000 colour difference in CIELAB under D65.

#include <array>

#include "engine/math/Color.h"

namespace engine {

enum class ColorVision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct Lab {
    float L = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

class ColorVisionModel {
  public:
    static constexpr std::array<ColorVision, 4> kAll = {
        ColorVision::Normal, ColorVision::Protanopia, ColorVision::Deuteranopia,
        ColorVision::Tritanopia};
    static const char* name(ColorVision vision);

    // The colour as the display shows it (channels are the sRGB values the screen gets) seen
    // with the given vision, again as display values; alpha is kept.
    static Color simulate(const Color& shown, ColorVision vision);
    // CIELAB (D65) of a display colour.
    static Lab toLab(const Color& shown);
    // The CIEDE2000 difference (kL = kC = kH = 1).
    static float deltaE2000(const Lab& x, const Lab& y);
    // How far apart two display colours look with the given vision.
    static float difference(const Color& x, const Color& y, ColorVision vision);
};

}  // namespace engine
