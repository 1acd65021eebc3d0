#pragma once
// Starts the Google ad SDK once for everything that uses it, and tells each user when it is up.

#include "engine/core/Component.h"
#include "kestrio/core/KSEvent.h"
#include "kestrio/core/KSSingleton.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleMobileAdsSDK
    : public engine::ComponentOf<KSGoogleMobileAdsSDK, KSSingleton<KSGoogleMobileAdsSDK>> {
  public:
    static constexpr const char* kClassName = "KSGoogleMobileAdsSDK";
    using Status = platform::ads::GoogleInitializationStatus;

    // A second call does nothing.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    const Status& GetStatus() const { return _initializationStatus; }
    KSEvent<const Status&>& OnInitializationComplete() { return *_onInitializationComplete; }

  protected:
    void onCreate() override;

  private:
    bool _isInitialized = false;
    bool _initializationRequested = false;
    Status _initializationStatus;
    std::shared_ptr<KSEvent<const Status&>> _onInitializationComplete =
        std::make_shared<KSEvent<const Status&>>();
};

}  // namespace Kestrio
