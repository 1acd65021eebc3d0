#pragma once
// What actually plays a haptic pattern: the desktop driver or a recorder for tests.

#include "platform/HapticPattern.h"

namespace platform {

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void play(HapticPattern pattern) = 0;
};

}  // namespace platform
