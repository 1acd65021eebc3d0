/*
 * Appends each pattern to a list, repeats included, and plays nothing.
 */
#include "platform/RecordingHaptics.h"

namespace platform {

void RecordingHaptics::play(HapticPattern pattern) {
    played_.push_back(pattern);
}

}  // namespace platform
