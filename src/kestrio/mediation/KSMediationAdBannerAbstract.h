/*
 * Keeps a banner's loaded, asked and showing states in step with the network's calls. ShowImpl
 * either shows a loaded banner or subscribes ShowOnceLoaded to the hub's loaded event, which
 * TriggerLoadedEventImpl raises; that handler then runs ShowImpl again. HideImpl resets the asked
 * and showing flags but not the loaded one, so a loaded banner can be shown again without a new
 * load.
 */
#pragma once
// The banner kind of ad unit: a banner asked for before one has loaded is shown as soon as one
// loads, and a hide in between leaves that wait in place.

#include "kestrio/mediation/KSMediationAdAbstract.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdBannerAbstract : public KSMediationAdAbstract<T, N> {
  public:
    KSAdType AdType() const override { return KSAdType::Banner; }
    bool IsReady() const override { return _isBannerLoaded; }
    bool IsBannerShowing() const { return _isBannerShowing; }

  protected:
    using Hub = KSMediationCallbacks;
    using platform_action = platform::AdAction;

    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;

    void LoadImpl() override {
        // The subscription is settled before LoadAd, so a network that reports the load during
        // that call still finds the handler in place.
        if (this->_isShowRequested) {
            this->log("Subscribe to banner loaded event");
            subscribeShowOnceLoaded();
        } else {
            unsubscribeShowOnceLoaded();
        }
        LoadAd();
    }
    void ShowImpl() override {
        // Recorded even when the checks below return early, so the manager's flag follows the
        // latest request.
        this->manager().IsShowBannerRequested = true;
        if (_isBannerShowing) {
            this->log("Banner is already showing !");
        }
        if (_showBannerAsked) {
            this->log("Banner is already asked !");
        }
        if (_isBannerShowing || _showBannerAsked) {
            return;
        }
        // With nothing loaded this leaves asked true and showing false, and a second request
        // returns above while the first one waits.
        _showBannerAsked = true;
        _isBannerShowing = _isBannerLoaded;
        if (_isBannerLoaded) {
            ShowAd();
            this->TriggerDisplayedEvent(this->ShowingAdInfo);
            unsubscribeShowOnceLoaded();
        } else {
            this->log("Subscribe to banner loaded event");
            subscribeShowOnceLoaded();
        }
    }
    void HideImpl() override {
        this->manager().IsShowBannerRequested = false;
        // The closed event is sent only for a banner that was showing, and before the flags are
        // reset; HideAd runs in either case.
        if (_isBannerShowing) {
            this->TriggerClosedEvent();
        }
        HideAd();
        this->_isShowing = false;
        _showBannerAsked = false;
        _isBannerShowing = false;
    }
    void ShowOnceLoaded(const KSAdInfo&) {
        // ShowImpl returns early while this flag is set, so the waiting request has to be cleared
        // before it is repeated.
        _showBannerAsked = false;
        ShowImpl();
    }

    void TriggerLoadedEventImpl() override {
        this->_isLoading = false;
        // Has to be set before the event is raised: ShowOnceLoaded reaches ShowImpl, which would
        // otherwise find no loaded banner and go on waiting.
        _isBannerLoaded = true;
        this->adEvent(platform_action::Loaded, this->LoadedAdInfo);
        this->raise([&](Hub& h) { h.OnBannerAdLoaded(this->LoadedAdInfo); });
    }
    void TriggerDisplayedEventImpl() override {
        // No hub event here: OnBannerAdDisplayed is the same subscriber list as OnBannerAdLoaded,
        // so raising it would run the load handlers again.
        this->adEvent(platform_action::Show, this->ShowingAdInfo);
    }
    void TriggerClosedEventImpl() override {
        this->MediationInstance()._loadedBannerAd = this->ShowingAdInfo;
        this->adEvent(platform_action::Dismissed, this->ShowingAdInfo);
    }
    void TriggerClickedEventImpl() override {
        this->adEvent(platform_action::Clicked, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnBannerAdClicked(this->ShowingAdInfo); });
    }
    void TriggerImpressionEventImpl() override {
        this->adEvent(platform_action::Impression, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnBannerAdImpression(this->_adId, this->ShowingAdInfo); });
    }
    void TriggerLoadFailedEventImpl() override {
        // Only readiness is lost. A waiting ShowOnceLoaded stays subscribed, so a later successful
        // load still shows the banner.
        _isBannerLoaded = false;
        this->loadFailedAdEvent();
        this->raise([&](Hub& h) { h.OnBannerAdFailedToLoad(); });
    }

    bool _isBannerLoaded = false;
    bool _showBannerAsked = false;
    bool _isBannerShowing = false;

  private:
    void subscribeShowOnceLoaded() {
        // Zero means not subscribed. The test keeps a single handler although both LoadImpl and
        // ShowImpl may ask for it.
        if (_showOnceLoaded == 0) {
            _showOnceLoaded = this->manager().Callbacks().OnBannerAdLoaded.add(
                [this](const KSAdInfo& info) { ShowOnceLoaded(info); });
        }
    }
    void unsubscribeShowOnceLoaded() {
        if (_showOnceLoaded != 0) {
            this->manager().Callbacks().OnBannerAdLoaded.remove(_showOnceLoaded);
            _showOnceLoaded = 0;
        }
    }
    uint32_t _showOnceLoaded = 0;
};

}  // namespace Kestrio
