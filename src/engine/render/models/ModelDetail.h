#pragma once
// How finely a procedural model is tessellated: the full mesh for close-ups, and simpler
// stand-ins with fewer round segments, thread rows and bevel steps for when it is small on screen.
// A few models have a fourth, tiny level (ModelLibrary::lodBelowPixels says which); every other
// builder makes its low level for it.

namespace engine {

enum class ModelDetail { Full, Medium, Low, Tiny };

// The value a builder uses at a detail level.
template <typename T>
constexpr T byDetail(ModelDetail detail, T full, T medium, T low) {
    switch (detail) {
        case ModelDetail::Medium:
            return medium;
        case ModelDetail::Low:
        case ModelDetail::Tiny:
            return low;
        default:
            return full;
    }
}

}  // namespace engine
