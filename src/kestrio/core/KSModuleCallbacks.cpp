/*
 * Empties both module events, so handles given out earlier match nothing.
 */
#include "kestrio/core/KSModuleCallbacks.h"

namespace Kestrio {

void KSModuleCallbacks::Clear() {
    Initialization.clear();
    OnInitialized.clear();
}

}  // namespace Kestrio
