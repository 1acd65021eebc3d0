#pragma once
// The SDK's entry point: starts the root module and the consent flow, and knows whether this is
// the first run on the device.

namespace Kestrio {

class KestrioSDK {
  public:
    static constexpr const char* kFirstConnectionKey = "KSFirstConnectionDone";

    // Safe to call more than once.
    static void Start();
    // True during the first run on this device (until the next start).
    static bool IsFirstConnection();
    static void Reset();
};

}  // namespace Kestrio
