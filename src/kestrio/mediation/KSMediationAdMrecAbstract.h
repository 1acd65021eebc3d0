/*
 * Tracks whether a rectangle is loaded, asked for and showing, and passes the network's answers
 * on. ShowImpl calls ShowAd whether or not one has loaded, but sends the displayed event, and with
 * it the show callback, only for a loaded one. HideImpl clears the asked and showing flags, which
 * opens the way for the next show.
 */
#pragma once
// The medium-rectangle kind of ad unit: shown where it stands, the display reports true to the
// show callback.

#include "kestrio/mediation/KSMediationAdAbstract.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdMrecAbstract : public KSMediationAdAbstract<T, N> {
  public:
    KSAdType AdType() const override { return KSAdType::MREC; }
    bool IsReady() const override { return _isMrecLoaded; }

  protected:
    using Hub = KSMediationCallbacks;
    using platform_action = platform::AdAction;

    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual void UpdateAutoRefresh() = 0;

    void ShowImpl() override {
        // One request holds until HideImpl: repeated shows return here without reaching the
        // network or the show callback.
        if (_isMrecShowing || _showMrecAsked) {
            return;
        }
        ShowAd();
        // The flags change only after ShowAd returns, so an exception from it leaves them as they
        // were and the show can be tried again.
        _showMrecAsked = true;
        _isMrecShowing = _isMrecLoaded;
        if (_isMrecLoaded) {
            this->TriggerDisplayedEvent(this->ShowingAdInfo);
        }
    }
    void HideImpl() override {
        // Tested before the flags are cleared, so a rectangle that was asked for but not showing
        // is hidden without a closed event.
        if (_isMrecShowing) {
            this->TriggerClosedEvent();
        }
        HideAd();
        _isMrecShowing = false;
        _showMrecAsked = false;
    }

    void TriggerLoadedEventImpl() override {
        _isMrecLoaded = true;
        this->log("Mrec Ad Loaded");
        this->adEvent(platform_action::Loaded, this->LoadedAdInfo);
        this->raise([&](Hub& h) { h.OnMrecAdLoaded(this->LoadedAdInfo); });
    }
    void TriggerDisplayedEventImpl() override {
        this->adEvent(platform_action::Show, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnMrecAdDisplayed(this->ShowingAdInfo); });
        this->callBack(true);
    }
    void TriggerClosedEventImpl() override {
        this->adEvent(platform_action::Dismissed, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnMrecAdClosed(this->ShowingAdInfo); });
    }
    void TriggerClickedEventImpl() override {
        this->adEvent(platform_action::Clicked, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnMrecAdClicked(this->ShowingAdInfo); });
    }
    void TriggerImpressionEventImpl() override {
        this->adEvent(platform_action::Impression, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnMrecAdImpression(this->_adId, this->ShowingAdInfo); });
    }
    void TriggerLoadFailedEventImpl() override {
        // Leaves _isMrecLoaded as it was, so a rectangle loaded earlier still counts as ready.
        this->loadFailedAdEvent();
        this->raise([&](Hub& h) { h.OnMrecAdFailedToLoad(); });
    }
    void TriggerDisplayFailedEventImpl() override {
        // KSMediationCallbacks has no display-failed event for this kind, so only the ad event is
        // sent.
        this->adEvent(platform_action::FailedShow, this->ShowingAdInfo);
    }

    bool _isMrecLoaded = false;
    bool _showMrecAsked = false;
    bool _isMrecShowing = false;
};

}  // namespace Kestrio
