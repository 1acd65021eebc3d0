/*
 * Loads a rewarded advert and, when it is shown, turns the SDK's reward callback into the unit's
 * reward event.
 */
#include "kestrio/googleads/KSGoogleAdsRewardedAd.h"

#include "engine/core/Log.h"
#include "kestrio/googleads/KSGoogleAdsUnitSupport.h"

namespace Kestrio {

using namespace googleads_detail;

bool KSGoogleAdsRewardedAd::IsReady() const {
    return canShow(_rewardedAd);
}

void KSGoogleAdsRewardedAd::LoadImpl() {
    engine::Log::debug("Loading the rewarded ad.");
    loadFullscreen(this, _rewardedAd, AdFormat::Rewarded);
}

void KSGoogleAdsRewardedAd::ShowAd() {
    if (!_rewardedAd) {
        nothingToShow();
        return;
    }
    // The reward may arrive after the unit is gone, so the callback tests a Ref first.
    engine::Ref<KSGoogleAdsRewardedAd> self(this);
    _rewardedAd->Show([self] {
        if (self) {
            self->TriggerRewardEvent();
        }
    });
}

}  // namespace Kestrio
