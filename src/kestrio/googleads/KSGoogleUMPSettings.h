#pragma once
// The consent settings asset: test mode (the network's published test units and a test device)
// for builds that must never show a real advert.

#include <string>

#include "kestrio/core/KSModuleSettingsAbstract.h"

namespace Kestrio {

class KSGoogleUMPSettings : public KSModuleSettingsAbstract<KSGoogleUMPSettings> {
  public:
    static constexpr const char* PATH = "Kestrio/KSGoogleUMPSettings";
    bool TestMode = false;
    std::string TestDeviceID;

    void Read(const engine::ContentReader& r) {
        TestMode = r.get<bool>("TestMode", false);
        TestDeviceID = r.get<std::string>("TestDeviceID", "");
    }
};

}  // namespace Kestrio
