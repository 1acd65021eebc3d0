#pragma once
// What the mediation manager needs of an ad unit of any network.

#include <functional>
#include <string>

#include "kestrio/mediation/KSAdType.h"

namespace Kestrio {

class IKSMediationAd {
  public:
    virtual ~IKSMediationAd() = default;
    virtual KSAdType AdType() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsShowing() const = 0;
    virtual void Load() = 0;
    virtual std::string AdUnitId() const { return {}; }
    virtual void InitializeCallbacks() {}
    virtual void Show(const std::string& /*placementName*/ = "default",
                      std::function<void(bool)> /*callback*/ = nullptr) {}
    virtual void Hide() {}
    // A show handed to the network that has not yet been reported displayed or failed.
    virtual bool IsShowPending() const { return false; }
};

}  // namespace Kestrio
