#pragma once
// The "new puzzle unlocked" pictures the win panel shows when play moves on to a new run of
// levels, in the order the runs come. The window's sprite atlas paints one sprite per name;
// headless runs only need the names.

#include <array>

namespace engine {

inline constexpr std::array<const char*, 7> kUnlockPictures{
    "unlock-shapes", "unlock-hexpencils", "unlock-cups",     "unlock-pencils",
    "unlock-rings",  "unlock-bottles",    "unlock-hardware",
};

}  // namespace engine
