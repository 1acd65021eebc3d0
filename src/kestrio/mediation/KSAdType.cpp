/*
 * Turns an advert kind into the text used in log lines.
 */
#include "kestrio/mediation/KSAdType.h"

namespace Kestrio {

const char* ToString(KSAdType type) {
    switch (type) {
        case KSAdType::Interstitial:
            return "Interstitial";
        case KSAdType::Rewarded:
            return "Rewarded";
        case KSAdType::Banner:
            return "Banner";
        case KSAdType::MREC:
            return "MREC";
        case KSAdType::AppOpen:
            return "AppOpen";
    }
    // Reached only by a value outside the enum's five members, such as a cast 7.
    return "Unknown";
}

}  // namespace Kestrio
