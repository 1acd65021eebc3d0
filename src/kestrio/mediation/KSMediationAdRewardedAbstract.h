/*
 * Shows an advert that pays a reward and keeps the reward apart from the display. ShowImpl starts
 * the network's ShowAd and records the outcome of that call in analytics. TriggerRewardEvent
 * answers the show callback with true, whereas the displayed and closed events only notify, so a
 * caller must not take either of them for an earned reward.
 */
#pragma once
// The rewarded kind of ad unit: the show callback receives true when the network reports the
// reward (normally while the advert is still up), false when the display fails, and nothing
// when the player closes it before earning the reward.

#include "kestrio/mediation/KSMediationAdAbstract.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdRewardedAbstract : public KSMediationAdAbstract<T, N> {
  public:
    KSAdType AdType() const override { return KSAdType::Rewarded; }

    // The network calls this once the player has earned the reward.
    void TriggerRewardEvent() {
        // A reward is accepted only while ShowingAdInfo belongs to this unit; otherwise it is
        // dropped without an event or a callback.
        if (this->ShowingAdInfo.AdUnitIdentifier != this->_adId) {
            return;
        }
        this->log("Reward Received for " + this->_adId + " - " + this->ShowingAdInfo.Placement());
        this->adEvent(platform::AdAction::RewardReceived, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdRewardReceived(this->ShowingAdInfo); });
        // Comes after the ad event and the hub event, so their subscribers are told before the
        // caller's own code runs.
        this->callBack(true);
    }

  protected:
    using Hub = KSMediationCallbacks;
    using platform_action = platform::AdAction;

    virtual void ShowAd() = 0;

    void ShowImpl() override {
        this->_showPending = true;
        // Copied before ShowAd, so both analytics names below use the placement the show began
        // with, even if ShowingAdInfo changes during the call.
        std::string placement = this->ShowingAdInfo.Placement();
        try {
            ShowAd();
        } catch (const std::exception& e) {
            // Nothing is on screen after a throw, so the pending mark is taken back and the
            // exception passed on. For placement "shop" the event is
            // "RewardedErrorshop:UserQuitBeforeEndingAd".
            this->_showPending = false;
            KSAnalytics::NewDesignEvent("RewardedError" + placement + ":UserQuitBeforeEndingAd");
            this->logError(e.what());
            throw;
        }
        // Means that ShowAd returned without throwing, not that the reward was earned. For
        // placement "shop" the name is "Rewardedshop:succeeded", with no separator before the
        // placement.
        KSAnalytics::NewDesignEvent("Rewarded" + placement + ":succeeded",
                                    std::optional<float>(0.0f));
    }
    void TriggerLoadedEventImpl() override {
        this->adEvent(platform_action::Loaded, this->LoadedAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdLoaded(this->LoadedAdInfo); });
    }
    void TriggerDisplayedEventImpl() override {
        this->adEvent(platform_action::Show, this->ShowingAdInfo);
        // Unlike the interstitial, a display leaves the show callback waiting for the reward.
        this->raise([&](Hub& h) { h.OnRewardedAdDisplayed(this->ShowingAdInfo); });
    }
    void TriggerClosedEventImpl() override {
        this->adEvent(platform_action::Dismissed, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdClosed(this->ShowingAdInfo); });
    }
    void TriggerClickedEventImpl() override {
        this->adEvent(platform_action::Clicked, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdClicked(this->ShowingAdInfo); });
    }
    void TriggerImpressionEventImpl() override {
        this->adEvent(platform_action::Impression, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdImpression(this->_adId, this->ShowingAdInfo); });
    }
    void TriggerLoadFailedEventImpl() override {
        this->loadFailedAdEvent();
        this->raise([&](Hub& h) { h.OnRewardedAdFailedToLoad(); });
    }
    void TriggerDisplayFailedEventImpl() override {
        this->adEvent(platform_action::FailedShow, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnRewardedAdFailedToDisplay(this->ShowingAdInfo); });
        this->callBack(false);
    }
};

}  // namespace Kestrio
