#pragma once
// Haptics on a desktop: logs each pattern and, through an installable hook, rumbles a game
// controller (the SDL window backend installs the hook when it finds one).

#include <functional>

#include "platform/HapticsBackend.h"

namespace platform {

class DesktopHaptics : public HapticsBackend {
  public:
    using RumbleHook = std::function<void(float strength, int ms)>;

    // Shared by every desktop backend; empty means "log only".
    static void setRumbleHook(RumbleHook hook);

    // Strength in 0..1 and length of the rumble that stands for a pattern.
    static float strength(HapticPattern pattern);
    static int durationMs(HapticPattern pattern);

    void play(HapticPattern pattern) override;
};

}  // namespace platform
