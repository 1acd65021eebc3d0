#pragma once
// How an image is cut when only part of it is shown (progress bars, radial timers).

namespace engine {

// Origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left (the ray the sweep starts from).
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine
