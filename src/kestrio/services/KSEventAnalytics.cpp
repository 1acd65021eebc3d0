#include "kestrio/services/KSEventAnalytics.h"

namespace Kestrio {

void KSEventAnalytics::NewProgressionEvent(platform::ProgressionStatus status,
                                           std::string_view level) {
    platform::Analytics::progression(status, level);
}

}  // namespace Kestrio
