/*
 * Passes each static call straight on to the one KSMediationManager and returns its answer where
 * there is one. No state is kept here, so readiness, timing and the handling of requests are the
 * manager's business. The show calls with a callback reorder their arguments on the way: the
 * manager takes the callback first, then the placement, then the unit id.
 */
#include "kestrio/mediation/KSMediation.h"

#include "kestrio/mediation/KSMediationManager.h"

namespace Kestrio {

namespace {

// Asks for the instance on every call instead of keeping a reference to it here.
KSMediationManager& manager() {
    return KSMediationManager::Instance();
}

}  // namespace

// Gives out the manager's own hub by reference, so a handler added through it hears what the units
// raise there.
KSMediationCallbacks& KSMediation::Callbacks() {
    return manager().Callbacks();
}

bool KSMediation::IsBannerReady() {
    return manager().IsBannerReady();
}

bool KSMediation::IsInterstitialReady() {
    return manager().IsInterstitialReady();
}

bool KSMediation::IsRewardedReady() {
    return manager().IsRewardedReady();
}

bool KSMediation::IsMrecReady() {
    return manager().IsMrecReady();
}

bool KSMediation::IsAppOpenReady() {
    return manager().IsAppOpenReady();
}

float KSMediation::TimeSinceLastInterstitial() {
    return manager().TimeSinceLastInterstitial();
}

// With no unit id passed on, this becomes a request that leaves the choice of unit open.
void KSMediation::ShowInterstitial(const std::string& placementName, BoolCallback displayCallback) {
    manager().ShowInterstitial(std::move(displayCallback), placementName);
}

void KSMediation::ShowInterstitialWithId(const std::string& unitId,
                                         const std::string& placementName,
                                         BoolCallback displayCallback) {
    // The callback was taken by value and is not used again here, so it is moved on, not copied.
    manager().ShowInterstitial(std::move(displayCallback), placementName, unitId);
}

void KSMediation::ShowRewarded(BoolCallback rewardedCallback, const std::string& placementName) {
    manager().ShowRewarded(std::move(rewardedCallback), placementName);
}

void KSMediation::ShowRewardedWithId(const std::string& unitId, BoolCallback rewardedCallback,
                                     const std::string& placementName) {
    manager().ShowRewarded(std::move(rewardedCallback), placementName, unitId);
}

void KSMediation::ShowBanner(const std::string& placementName) {
    // Banner requests carry no callback, so the placement comes first.
    manager().ShowBanner(placementName);
}

void KSMediation::ShowBannerWithId(const std::string& unitId, const std::string& placementName) {
    manager().ShowBanner(placementName, unitId);
}

void KSMediation::HideBanner() {
    manager().HideBanner();
}

void KSMediation::ShowAppOpen(const std::string& placementName, BoolCallback displayCallback) {
    manager().ShowAppOpen(std::move(displayCallback), placementName);
}

void KSMediation::ShowAppOpenWithId(const std::string& unitId, const std::string& placementName,
                                    BoolCallback displayCallback) {
    manager().ShowAppOpen(std::move(displayCallback), placementName, unitId);
}

void KSMediation::ShowMrec(const std::string& placementName, BoolCallback displayCallback) {
    manager().ShowMrec(std::move(displayCallback), placementName);
}

void KSMediation::ShowMrecWithId(const std::string& unitId, const std::string& placementName,
                                 BoolCallback displayCallback) {
    manager().ShowMrec(std::move(displayCallback), placementName, unitId);
}

void KSMediation::HideMrec() {
    manager().HideMrec();
}

void KSMediation::AddAppOpenCondition(std::function<bool()> condition) {
    // The condition is handed over to the manager, so whatever it captures by reference must stay
    // valid after this call returns.
    manager().AddAppOpenCondition(std::move(condition));
}

}  // namespace Kestrio
