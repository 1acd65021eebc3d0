/*
 * Simulates colour-vision deficiencies and measures how different two colours look. Display values
 * are first decoded to linear light, because both the simulation matrices and the conversion to
 * Lab work there. A comparison passes both colours through simulate, then toLab, then deltaE2000.
 * No state is kept between calls, and alpha plays no part in the difference.
 */
#include "engine/math/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0; they act on linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

double toLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The clamp matters after a simulation, since some matrix weights are negative: pure blue under
// protanopia gets a linear red of -0.204868, which becomes 0.
double toDisplay(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Cube root with a straight line near zero, where the root's slope would grow without bound. At t
// = 0 it gives 16/116, which makes L exactly cancel to about 0 for black.
double labF(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) {
    return deg * kPi / 180.0;
}
double deg(double rad) {
    return rad * 180.0 / kPi;
}

}  // namespace

const char* ColorVisionModel::name(ColorVision vision) {
    switch (vision) {
        case ColorVision::Protanopia:
            return "protanopia";
        case ColorVision::Deuteranopia:
            return "deuteranopia";
        case ColorVision::Tritanopia:
            return "tritanopia";
        default:
            return "normal vision";
    }
}

Color ColorVisionModel::simulate(const Color& shown, ColorVision vision) {
    const Matrix* m = vision == ColorVision::Protanopia     ? &kProtanopia
                      : vision == ColorVision::Deuteranopia ? &kDeuteranopia
                      : vision == ColorVision::Tritanopia   ? &kTritanopia
                                                            : nullptr;
    // Normal vision returns the input untouched, so channels outside [0, 1] survive here, while
    // the simulated paths clamp them.
    if (!m) {
        return shown;
    }
    const double in[3] = {toLinear(shown.r), toLinear(shown.g), toLinear(shown.b)};
    double out[3];
    for (size_t i = 0; i < 3; ++i) {
        // The weights in each matrix row add up to about 1, so greys and white come out
        // practically unchanged.
        out[i] = (*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2];
    }
    return Color(static_cast<float>(toDisplay(out[0])), static_cast<float>(toDisplay(out[1])),
                 static_cast<float>(toDisplay(out[2])), shown.a);
}

Lab ColorVisionModel::toLab(const Color& shown) {
    const double r = toLinear(shown.r), g = toLinear(shown.g), b = toLinear(shown.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    // The divisors are the x and z sums of the rows above, so white gives fx = fy = fz = 1 and
    // lands on about L = 100, a = b = 0.
    const double fx = labF(x / 0.95047), fy = labF(y), fz = labF(z / 1.08883);
    return Lab{static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
               static_cast<float>(200.0 * (fy - fz))};
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula: implementation notes".
float ColorVisionModel::deltaE2000(const Lab& x, const Lab& y) {
    const double L1 = x.L, a1 = x.a, b1 = x.b, L2 = y.L, a2 = y.a, b2 = y.b;
    const double c7 = std::pow((std::hypot(a1, b1) + std::hypot(a2, b2)) * 0.5, 7.0);
    // Stretches the a axis by up to 1.5 for near-neutral pairs; g falls from 0.5 towards 0 as the
    // mean chroma grows.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    auto hue = [](double b, double ap) {
        if (b == 0.0 && ap == 0.0) {
            return 0.0;
        }
        double h = deg(std::atan2(b, ap));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    // If either colour has no chroma, its hue is 0 by the rule above and means nothing. The hue
    // difference then stays 0, and the plain sum in hBar is just the other colour's hue.
    const bool grey = c1p * c2p == 0.0;

    const double dL = L2 - L1, dC = c2p - c1p;
    double dh = 0.0;
    if (!grey) {
        // Takes the short way round the circle: from 350 to 10 degrees the raw -340 becomes 20.
        dh = h2p - h1p;
        if (dh > 180.0) {
            dh -= 360.0;
        } else if (dh < -180.0) {
            dh += 360.0;
        }
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh * 0.5));

    const double lBar = (L1 + L2) * 0.5, cBar = (c1p + c2p) * 0.5;
    double hBar = h1p + h2p;
    if (!grey) {
        if (std::fabs(h1p - h2p) <= 180.0) {
            hBar *= 0.5;
        } else {
            // The hues lie across the 0/360 seam, where a plain mean would point the opposite way:
            // 350 and 10 give 0, not 180.
            hBar = hBar < 360.0 ? (hBar + 360.0) * 0.5 : (hBar - 360.0) * 0.5;
        }
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                     0.32 * std::cos(rad(3.0 * hBar + 6.0)) -
                     0.20 * std::cos(rad(4.0 * hBar - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
    const double cBar7 = std::pow(cBar, 7.0);
    const double rC = 2.0 * std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7.0)));
    const double l50 = (lBar - 50.0) * (lBar - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cBar;
    const double sH = 1.0 + 0.015 * cBar * t;
    // Links the chroma and hue terms for blues: dTheta peaks at a mean hue of 275 degrees and
    // fades quickly on both sides.
    const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rT * c * h));
}

float ColorVisionModel::difference(const Color& x, const Color& y, ColorVision vision) {
    return deltaE2000(toLab(simulate(x, vision)), toLab(simulate(y, vision)));
}

}  // namespace engine
