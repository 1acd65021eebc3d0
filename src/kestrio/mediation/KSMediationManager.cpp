/*
 * Requests and queries take separate routes here: show and hide calls go out as events on the hub
 * returned by Callbacks(), while readiness and visibility are read directly from the units in
 * AllAdUnits. The interstitial timer is restarted by a hub event and advanced by onFrame().
 * InitializeCallbacks() and Clear() work as a pair through callbacksReady_, so the timer's
 * subscription is made once for each filling of the hub.
 */
#include "kestrio/mediation/KSMediationManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Kestrio {

std::string KSMediationManager::placementOr(const std::string& placement) {
    return placement.empty() ? DEFAULT_PLACEMENT_NAME : placement;
}

void KSMediationManager::InitializeCallbacks() {
    if (callbacksReady_) {
        return;
    }
    callbacksReady_ = true;
    // The first display moves the timer from its starting value of -1 to 0, which is what lets
    // onFrame() begin counting.
    Callbacks().OnInterstitialAdDisplayed.add(
        [this](const KSAdInfo&) { _timeSinceLastInterstitial = 0; });
}

void KSMediationManager::Clear() {
    KSModuleParent::Clear();
    callbacksReady_ = false;
}

void KSMediationManager::onFirstFrame() {
    KSModuleParent::onFirstFrame();
    // An instance marked as a duplicate stops here and does not go on to Initialize().
    if (duplicate_) {
        return;
    }
    Initialize();
}

void KSMediationManager::onFrame() {
    // Negative means that no interstitial has been displayed yet. Adding to it regardless would
    // let -1 climb to 0 after a second and look like a fresh display.
    if (_timeSinceLastInterstitial >= 0) {
        _timeSinceLastInterstitial += engine::Time::unscaledDelta();
    }
}

// The kind is compared first, so only units of that kind are asked for their state. An empty list
// gives false.
bool KSMediationManager::IsAdReady(KSAdType kind) const {
    return std::any_of(AllAdUnits.begin(), AllAdUnits.end(),
                       [kind](IKSMediationAd* u) { return u->AdType() == kind && u->IsReady(); });
}

bool KSMediationManager::IsAdShowing(KSAdType kind) const {
    return std::any_of(AllAdUnits.begin(), AllAdUnits.end(),
                       [kind](IKSMediationAd* u) { return u->AdType() == kind && u->IsShowing(); });
}

void KSMediationManager::AddAdUnit(IKSMediationAd* unit) {
    // upper_bound finds the place after the last unit of the same kind, so equal kinds keep their
    // order of arrival. With kinds 0, 1, 1, 2 in the list, a new 1 goes in at index 3.
    auto at = std::upper_bound(
        AllAdUnits.begin(), AllAdUnits.end(), unit, [](IKSMediationAd* a, IKSMediationAd* b) {
            return static_cast<int>(a->AdType()) < static_cast<int>(b->AdType());
        });
    AllAdUnits.insert(at, unit);
}

// Erases each entry holding this pointer and does nothing if there is none. The list does not own
// its units, and the queries dereference them, so a unit has to be removed before it is destroyed.
void KSMediationManager::RemoveAdUnit(IKSMediationAd* unit) {
    std::erase(AllAdUnits, unit);
}

void KSMediationManager::ShowBanner(const std::string& placement) {
    // Set before the event goes out, so a handler that reads the flag already sees the request.
    IsShowBannerRequested = true;
    Callbacks().ShowBanner(placementOr(placement));
}

void KSMediationManager::ShowBanner(const std::string& placement, const std::string& unitId) {
    IsShowBannerRequested = true;
    Callbacks().ShowSpecificBanner(placementOr(placement), unitId);
}

void KSMediationManager::HideBanner() {
    IsShowBannerRequested = false;
    Callbacks().HideBanner();
}

void KSMediationManager::ShowInterstitial(BoolCallback callback, const std::string& placement) {
    Callbacks().ShowInterstitial(std::move(callback), placementOr(placement));
}

void KSMediationManager::ShowInterstitial(BoolCallback callback, const std::string& placement,
                                          const std::string& unitId) {
    Callbacks().ShowSpecificInterstitial(std::move(callback), placementOr(placement), unitId);
}

void KSMediationManager::ShowRewarded(BoolCallback callback, const std::string& placement) {
    Callbacks().ShowRewarded(std::move(callback), placementOr(placement));
}

void KSMediationManager::ShowRewarded(BoolCallback callback, const std::string& placement,
                                      const std::string& unitId) {
    Callbacks().ShowSpecificRewarded(std::move(callback), placementOr(placement), unitId);
}

// The conditions are not consulted here; a caller that wants them applied asks
// MatchAppOpenCondition() first.
void KSMediationManager::ShowAppOpen(BoolCallback callback, const std::string& placement) {
    Callbacks().ShowAppOpen(std::move(callback), placementOr(placement));
}

void KSMediationManager::ShowAppOpen(BoolCallback callback, const std::string& placement,
                                     const std::string& unitId) {
    Callbacks().ShowSpecificAppOpen(std::move(callback), placementOr(placement), unitId);
}

void KSMediationManager::ShowMrec(BoolCallback callback, const std::string& placement) {
    Callbacks().ShowMrec(std::move(callback), placementOr(placement));
}

void KSMediationManager::ShowMrec(BoolCallback callback, const std::string& placement,
                                  const std::string& unitId) {
    Callbacks().ShowSpecificMrec(std::move(callback), placementOr(placement), unitId);
}

void KSMediationManager::HideMrec() {
    Callbacks().HideMrec();
}

void KSMediationManager::AddAppOpenCondition(std::function<bool()> condition) {
    _appOpenConditions.push_back(std::move(condition));
}

bool KSMediationManager::MatchAppOpenCondition() const {
    bool all = true;
    for (const auto& c : _appOpenConditions) {
        // The call stands left of && so that each condition runs even after one has failed: true,
        // false, true calls all three and gives false. An empty function counts as false, and an
        // empty list matches.
        all = (c && c()) && all;
    }
    return all;
}

}  // namespace Kestrio
