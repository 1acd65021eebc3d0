#pragma once
// Haptics backend for tests: remembers every pattern that was played, in order.

#include <vector>

#include "platform/HapticsBackend.h"

namespace platform {

class RecordingHaptics : public HapticsBackend {
  public:
    void play(HapticPattern pattern) override;
    const std::vector<HapticPattern>& played() const { return played_; }
    void clear() { played_.clear(); }

  private:
    std::vector<HapticPattern> played_;
};

}  // namespace platform
