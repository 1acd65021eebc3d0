#pragma once
// The event hub every service module has: initialisation started, and finished with a result.

#include "kestrio/core/KSEvent.h"

namespace Kestrio {

class KSModuleCallbacks {
  public:
    virtual ~KSModuleCallbacks() = default;

    KSEvent<> Initialization;
    KSEvent<bool> OnInitialized;

    // Drops every subscriber.
    virtual void Clear();
};

}  // namespace Kestrio
