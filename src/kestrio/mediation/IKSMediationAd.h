#pragma once
// What the mediation manager needs of an ad unit of any network.

#include "kestrio/mediation/KSAdType.h"

namespace Kestrio {

class IKSMediationAd {
  public:
    virtual ~IKSMediationAd() = default;
    virtual KSAdType AdType() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsShowing() const = 0;
    virtual void Load() = 0;
};

}  // namespace Kestrio
