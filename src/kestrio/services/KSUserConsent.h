#pragma once
// The user-consent flow. This build has no consent form to show: starting the flow completes it
// on the next turn of the loop with full consent, which is what a desktop player has given by
// running the game. Advert modules wait for OnComplete before they load.

#include "kestrio/core/KSEvent.h"

namespace Kestrio {

class KSUserConsent {
  public:
    static KSEvent<>& OnComplete();
    // A second start does nothing; a subscriber added after completion is not called back.
    static void Start();
    static bool IsCompleted();
    static bool HasFullConsent();
    static void Reset();
};

}  // namespace Kestrio
