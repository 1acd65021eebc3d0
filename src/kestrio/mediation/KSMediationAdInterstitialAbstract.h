/*
 * Runs a full-screen advert from the show request to its close. ShowImpl marks the show as pending
 * and hands the placement to the network's ShowAd; the network's later answers arrive through the
 * Trigger methods. Each of these sends an ad event first and the hub event second, and the show
 * callback, where there is one, comes last. ShowingAdInfo has to be filled in before ShowImpl,
 * which takes the placement from it.
 */
#pragma once
// The interstitial kind of ad unit: the display reports true to the show callback, a display
// failure false.

#include "kestrio/mediation/KSMediationAdAbstract.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdInterstitialAbstract : public KSMediationAdAbstract<T, N> {
  public:
    KSAdType AdType() const override { return KSAdType::Interstitial; }

  protected:
    using Base = KSMediationAdAbstract<T, N>;
    using Hub = KSMediationCallbacks;
    using platform_action = platform::AdAction;

    // The network's show of its loaded advert.
    virtual void ShowAd(const std::string& placementName) = 0;

    void ShowImpl() override {
        // Set ahead of ShowAd so that an answer arriving during the call finds the show pending.
        this->_showPending = true;
        try {
            ShowAd(this->ShowingAdInfo.Placement());
        } catch (const std::exception& e) {
            // The show never started, so the pending mark is withdrawn before the exception goes
            // on to the caller. The analytics event has a fixed name; the actual reason appears
            // only in the error log.
            this->_showPending = false;
            KSAnalytics::NewDesignEvent("Error:UserQuitBeforeEndingAd");
            this->logError(e.what());
            throw;
        }
    }
    void TriggerLoadedEventImpl() override {
        // A load is reported with LoadedAdInfo, while the events from display onwards use
        // ShowingAdInfo.
        this->adEvent(platform_action::Loaded, this->LoadedAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialAdLoaded(this->LoadedAdInfo); });
    }
    void TriggerDisplayedEventImpl() override {
        this->adEvent(platform_action::Show, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialAdDisplayed(this->ShowingAdInfo); });
        this->callBack(true);
    }
    void TriggerClosedEventImpl() override {
        // The show callback was already answered at display, so closing only notifies.
        this->adEvent(platform_action::Dismissed, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialClosed(this->ShowingAdInfo); });
    }
    void TriggerClickedEventImpl() override {
        this->adEvent(platform_action::Clicked, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialAdClicked(this->ShowingAdInfo); });
    }
    void TriggerImpressionEventImpl() override {
        this->adEvent(platform_action::Impression, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialAdImpression(this->_adId, this->ShowingAdInfo); });
    }
    void TriggerLoadFailedEventImpl() override {
        this->loadFailedAdEvent();
        this->raise([&](Hub& h) { h.OnInterstitialAdFailedToLoad(); });
    }
    void TriggerDisplayFailedEventImpl() override {
        this->adEvent(platform_action::FailedShow, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnInterstitialAdFailedToDisplay(this->ShowingAdInfo); });
        this->callBack(false);
    }
};

}  // namespace Kestrio
