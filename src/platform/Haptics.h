#pragma once
// Haptic feedback for game code: plays predefined patterns through the installed backend, behind
// one global on/off switch (the player's haptics setting).

#include <memory>

#include "platform/HapticPattern.h"
#include "platform/HapticsBackend.h"

namespace platform {

class Haptics {
  public:
    // While switched off nothing reaches the backend.
    static void play(HapticPattern pattern);
    static void setEnabled(bool on);
    static bool enabled();

    // Null puts back the desktop backend (the default).
    static void setBackend(std::shared_ptr<HapticsBackend> backend);
    static HapticsBackend& backend();

    // Desktop backend, switched on: the state of a fresh process.
    static void reset();
};

}  // namespace platform
