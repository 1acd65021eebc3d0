/*
 * Decides when an app-open advert may appear and reports what becomes of it. InitializeCallbacks
 * has to run first: it registers the conditions with the manager, reads the remote settings and
 * subscribes to the loading events. Show requests then come from ShowFirstTime and onAppPause, and
 * ShowImpl asks the manager whether the conditions match before the network's ShowAd runs. The
 * Trigger methods turn the network's answers into an ad event and a hub event; a display or a
 * display failure also answers the show callback.
 */
#pragma once
// The app-open kind of ad unit: offered once when the first one loads and on every return to
// the game, and shown only when the frequency, first-day and cool-down conditions all hold.

#include "engine/core/Ref.h"
#include "engine/prefs/PrefStore.h"
#include "kestrio/mediation/KSMediationAdAbstract.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "kestrio/services/KestrioSDK.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdAppOpenAbstract : public KSMediationAdAbstract<T, N> {
  public:
    static constexpr const char* PP_APPOPEN_FREQ = "AppOpenFrequency";
    static constexpr const char* PP_APPOPEN_CD = "AppOpenCoolDown";
    static constexpr const char* RC_APPOPEN_FREQ = "AppOpenFrequency";
    static constexpr const char* RC_APPOPEN_CD = "AppOpenCoolDown";

    KSAdType AdType() const override { return KSAdType::AppOpen; }

    void InitializeCallbacks() override {
        // The defaults have to be in place before ReadValues asks for them. Without a remote value
        // the frequency is 0, which keeps app-open adverts off.
        KSRemoteConfig::AddDefaultValue(RC_APPOPEN_FREQ, "0");
        KSRemoteConfig::AddDefaultValue(RC_APPOPEN_CD, "10");
        KSMediationManager& m = this->manager();
        m.AddAppOpenCondition([this] { return FrequencyCondition(); });
        m.AddAppOpenCondition([] { return !KestrioSDK::IsFirstConnection(); });
        // The cool-down field is read at each check, so a later ReadValues takes effect at once.
        // With 10, a time of 9.5 blocks and 10 passes; a negative time passes whatever the
        // cool-down is.
        m.AddAppOpenCondition([this] {
            float since = this->manager().TimeSinceLastInterstitial();
            return since < 0 || since >= static_cast<float>(AppOpenCoolDown);
        });
        // Gives the conditions values to work with until the remote configuration reports in and
        // the handler below reads them again.
        ReadValues();
        // The remote configuration outlives scenes and engines: reach the unit by handle.
        engine::Ref<KSMediationAdAppOpenAbstract> self(this);
        KSRemoteConfig::Callbacks().OnInitialized.add([self](bool) {
            if (self) {
                self->ReadValues();
            }
        });
        InitializeCallbacksImpl();
        this->MediationInstance().Callbacks().OnInitialized.add([this](bool success) {
            if (success) {
                this->Load();
            }
        });
        _showFirstTime = m.Callbacks().OnAppOpenAdLoaded.add(
            [this](const KSAdInfo& info) { ShowFirstTime(info); });
    }

    int32_t AppOpenCoolDown = 10;
    int32_t AppOpenFrequency = 0;
    int32_t LastAdIteration() const { return _lastAdIteration; }

  protected:
    using Hub = KSMediationCallbacks;
    using platform_action = platform::AdAction;

    virtual void InitializeCallbacksImpl() {}
    virtual void ShowAd() = 0;

    void ShowImpl() override {
        if (this->manager().MatchAppOpenCondition()) {
            // Raised before ShowAd so that it is already set if the network answers during the
            // call. A refused show leaves it untouched.
            this->_showPending = true;
            ShowAd();
        } else {
            this->log("Conditions not matching for AppOpen add to show");
        }
    }
    void ShowFirstTime(const KSAdInfo&) {
        // Unsubscribes before showing, so that later loads, including one started by this show, do
        // not come back here.
        this->manager().Callbacks().OnAppOpenAdLoaded.remove(_showFirstTime);
        _showFirstTime = 0;
        this->Show("default", nullptr);
    }
    void onAppPause(bool paused) override {
        if (!paused) {
            this->Show("default", nullptr);
        }
    }

    void TriggerLoadedEventImpl() override {
        this->adEvent(platform_action::Loaded, this->LoadedAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenAdLoaded(this->LoadedAdInfo); });
    }
    void TriggerDisplayedEventImpl() override {
        this->adEvent(platform_action::Show, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenDisplayed(this->ShowingAdInfo); });
        this->callBack(true);
    }
    void TriggerClosedEventImpl() override {
        this->adEvent(platform_action::Dismissed, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenClosed(this->ShowingAdInfo); });
    }
    void TriggerClickedEventImpl() override {
        this->adEvent(platform_action::Clicked, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenAdClicked(this->ShowingAdInfo); });
    }
    void TriggerImpressionEventImpl() override {
        this->adEvent(platform_action::Impression, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenAdImpression(this->_adId, this->ShowingAdInfo); });
    }
    void TriggerLoadFailedEventImpl() override {
        this->loadFailedAdEvent();
        this->raise([&](Hub& h) { h.OnAppOpenAdFailedToLoad(); });
    }
    void TriggerDisplayFailedEventImpl() override {
        this->adEvent(platform_action::FailedShow, this->ShowingAdInfo);
        this->raise([&](Hub& h) { h.OnAppOpenAdFailedToDisplay(this->ShowingAdInfo); });
        this->callBack(false);
    }

  private:
    // With frequency n the first opportunity passes and then every n-th.
    bool FrequencyCondition() {
        if (AppOpenFrequency == 0) {
            return false;
        }
        // The check also counts, so call it once per opportunity. With frequency 3 the counter
        // starts at 2: call 1 passes and sets it to 0, calls 2 and 3 fail and raise it to 1 and 2,
        // and call 4 passes. With frequency 1 it stays at 0 and each call passes.
        if (_lastAdIteration == AppOpenFrequency - 1) {
            _lastAdIteration = 0;
            return true;
        }
        _lastAdIteration += 1;
        return false;
    }
    void ReadValues() {
        AppOpenFrequency = KSRemoteConfig::GetIntValue(RC_APPOPEN_FREQ);
        AppOpenCoolDown = KSRemoteConfig::GetIntValue(RC_APPOPEN_CD);
        engine::PrefStore& store = engine::PrefStore::current();
        // These are copies for the preferences; the conditions work from the fields.
        store.setInt(PP_APPOPEN_FREQ, AppOpenFrequency);
        store.setInt(PP_APPOPEN_CD, AppOpenCoolDown);
        // Puts the counter on its passing value, so each read of the settings restarts the cycle
        // and the next check passes unless the frequency is 0.
        _lastAdIteration = AppOpenFrequency - 1;
    }

    int32_t _lastAdIteration = -1;
    uint32_t _showFirstTime = 0;
};

}  // namespace Kestrio
