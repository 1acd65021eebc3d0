/*
 * Connects one network module to the manager's hub. InitializeCallbacks() subscribes it to
 * consent, initialization and the show and hide requests. Once consent completes, InitializeAds()
 * starts the loading if the module is initialized, or waits for the manager and tries again. A
 * request arrives at one of the module's virtual show or hide methods, and ShowAd() can pick a
 * unit from those of all modules. The consent, initialization and request handles are kept so that
 * ClearInitialization() can take them back, with 0 meaning not subscribed.
 */
#pragma once
// The base of an ad network module: it answers the mediation manager's request events, keeps its
// ad units by id, starts loading adverts once the consent flow has completed and the module is
// initialized (whichever comes last), and routes a request to the unit that should serve it.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "kestrio/core/KSModuleChild.h"
#include "kestrio/mediation/IKSMediationAd.h"
#include "kestrio/mediation/KSAdInfo.h"
#include "kestrio/mediation/KSMediationCallbacks.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/services/KSUserConsent.h"

namespace Kestrio {

// T is the concrete module and has to derive from this template, since InitializeCallbacks() casts
// this to T* for its handle.
template <class T>
class KSMediationAbstract : public KSModuleChild<T, KSMediationCallbacks, KSMediationManager> {
  public:
    using BoolCallback = KSMediationCallbacks::BoolCallback;

    // Units by id, in the order they were added (loads go in this order).
    using AdMap = std::vector<std::pair<std::string, IKSMediationAd*>>;

    static KSMediationManager& Parent() { return KSMediationManager::Instance(); }

    virtual void LoadAds() = 0;
    // For each kind, the short form serves a request that names no unit and the longer one a
    // request for a given id; SubscribeRequests() ties each form to its own event.
    virtual void ShowBannerAd(const std::string& placement) = 0;
    virtual void ShowBannerAd(const std::string& placement, const std::string& unitId) = 0;
    virtual void HideBannerAd() = 0;
    virtual void ShowInterstitialAd(BoolCallback callback, const std::string& placement) = 0;
    virtual void ShowInterstitialAd(BoolCallback callback, const std::string& placement,
                                    const std::string& unitId) = 0;
    virtual void ShowRewardedAd(BoolCallback callback, const std::string& placement) = 0;
    virtual void ShowRewardedAd(BoolCallback callback, const std::string& placement,
                                const std::string& unitId) = 0;
    virtual void ShowAppOpen(BoolCallback callback, const std::string& placement) = 0;
    virtual void ShowAppOpen(BoolCallback callback, const std::string& placement,
                             const std::string& unitId) = 0;
    virtual void ShowMrecAd(BoolCallback callback, const std::string& placement) = 0;
    virtual void ShowMrecAd(BoolCallback callback, const std::string& placement,
                            const std::string& unitId) = 0;
    virtual void HideMrecAd() = 0;

    // Hands a request to a unit: the one with this id if it is ready, else the first ready unit
    // of the kind in any module, else the one with this id; none found, nothing happens.
    void ShowAd(KSAdType adType, const std::string& adUnit, const std::string& placementName,
                BoolCallback callback) {
        IKSMediationAd* chosen = nullptr;
        // This list spans the modules, so the chosen unit may be absent from KSMediationAds.
        // Entries are used without a null check, so it must hold no null.
        const auto& all = Parent().AllAdUnits;
        for (IKSMediationAd* u : all) {
            if (u->AdType() == adType && u->AdUnitId() == adUnit) {
                chosen = u;
                break;
            }
        }
        // Say interstitial "a" is asked for and only "b" is ready: the first loop picks "a", and
        // this one replaces it with "b". If neither is ready, "a" stays chosen, and its Show() can
        // start the load it lacks.
        if (!chosen || !chosen->IsReady()) {
            for (IKSMediationAd* u : all) {
                if (u->AdType() == adType && u->IsReady()) {
                    chosen = u;
                    break;
                }
            }
        }
        if (chosen) {
            chosen->Show(placementName, std::move(callback));
        }
    }

    // Matches by id alone, whatever the kind, and returns null for an unknown id, which the caller
    // has to check.
    IKSMediationAd* FindAd(const std::string& unitId) const {
        for (const auto& [id, unit] : KSMediationAds) {
            if (id == unitId) {
                return unit;
            }
        }
        return nullptr;
    }
    // One unit per id: a second one under the same id replaces the first in the map.
    void AddMediationAd(const std::string& unitId, IKSMediationAd* unit) {
        // A replaced entry keeps its place: after adding "a", "b" and "a" again, the order is
        // still "a", "b", with the new unit under "a". The old unit is not destroyed here.
        for (auto& entry : KSMediationAds) {
            if (entry.first == unitId) {
                entry.second = unit;
                return;
            }
        }
        KSMediationAds.emplace_back(unitId, unit);
    }

    // Receives the showing record of a banner when it closes.
    KSAdInfo _loadedBannerAd;
    // The pointers are not owned: nothing in this class deletes a unit.
    AdMap KSMediationAds;
    int32_t _loadingAdIndex = 0;

  protected:
    void InitializeCallbacks() override {
        // A single slot on the module's own hub, set by assignment. InitializeAds() runs whatever
        // it holds, so replacing the function changes how loading starts.
        this->Callbacks().InitializeAds = [this] { LoadAds(); };
        // The consent flow outlives engines: reach the module by handle.
        engine::Ref<T> self(static_cast<T*>(this));
        _adInitialization = KSUserConsent::OnComplete().add([self] {
            // The handle reads false once the module is gone, and the notice is then ignored.
            if (self) {
                self->InitializeAds();
            }
        });
        KSMediationCallbacks& hub = Parent().Callbacks();
        _initializationHandle = hub.Initialization.add([this] { this->Initialize(); });
        hub.InitializeAds = [this] { LoadAds(); };
        for (KSAdType kind : {KSAdType::Banner, KSAdType::Interstitial, KSAdType::Rewarded,
                              KSAdType::AppOpen, KSAdType::MREC}) {
            SubscribeRequests(kind);
        }
    }

    // Consent can complete before or after the module is initialized. If after, the loading
    // function runs at once; if before, a wait on the manager's OnInitialized is set up, and this
    // method runs again from there.
    void InitializeAds() {
        if (this->IsInitialized()) {
            if (this->Callbacks().InitializeAds) {
                this->Callbacks().InitializeAds();
            }
            return;
        }
        // A nonzero handle means a wait is already set, so repeated calls add no second one.
        if (_waitForManager == 0) {
            _waitForManager = Parent().Callbacks().OnInitialized.add([this](bool) {
                Parent().Callbacks().OnInitialized.remove(_waitForManager);
                // Zeroed before the retry, so that a module still not initialized can wait again.
                // The bool that the event passes is not looked at.
                _waitForManager = 0;
                InitializeAds();
            });
        }
    }

    // Zeroing the request handles matters as much as the removal: SubscribeRequests() skips a kind
    // whose show handle is nonzero, so a later InitializeCallbacks() depends on it.
    void ClearInitialization() override {
        KSUserConsent::OnComplete().remove(_adInitialization);
        _adInitialization = 0;
        Parent().Callbacks().Initialization.remove(_initializationHandle);
        _initializationHandle = 0;
        for (KSAdType kind : {KSAdType::Banner, KSAdType::Interstitial, KSAdType::Rewarded,
                              KSAdType::AppOpen, KSAdType::MREC}) {
            UnsubscribeRequests(kind);
        }
    }

    // This module's handlers of one kind on the manager's request events; a kind already
    // subscribed is not subscribed twice, so one request reaches the module once.
    void SubscribeRequests(KSAdType kind) {
        Handles& h = _requestHandles[static_cast<size_t>(kind)];
        // The show handle alone stands for the whole kind, as every case below sets it. The hide
        // handle stays 0 for the kinds that have no hide request.
        if (h.show != 0) {
            return;
        }
        KSMediationCallbacks& hub = Parent().Callbacks();
        switch (kind) {
            case KSAdType::Banner:
                h.show = hub.ShowBanner.add([this](const std::string& p) { ShowBannerAd(p); });
                h.specific = hub.ShowSpecificBanner.add(
                    [this](const std::string& p, const std::string& u) { ShowBannerAd(p, u); });
                h.hide = hub.HideBanner.add([this] { HideBannerAd(); });
                break;
            case KSAdType::Interstitial:
                h.show = hub.ShowInterstitial.add(
                    [this](BoolCallback cb, const std::string& p) { ShowInterstitialAd(cb, p); });
                h.specific = hub.ShowSpecificInterstitial.add(
                    [this](BoolCallback cb, const std::string& p, const std::string& u) {
                        ShowInterstitialAd(cb, p, u);
                    });
                break;
            case KSAdType::Rewarded:
                h.show = hub.ShowRewarded.add(
                    [this](BoolCallback cb, const std::string& p) { ShowRewardedAd(cb, p); });
                h.specific = hub.ShowSpecificRewarded.add(
                    [this](BoolCallback cb, const std::string& p, const std::string& u) {
                        ShowRewardedAd(cb, p, u);
                    });
                break;
            case KSAdType::AppOpen:
                h.show = hub.ShowAppOpen.add(
                    [this](BoolCallback cb, const std::string& p) { ShowAppOpen(cb, p); });
                h.specific = hub.ShowSpecificAppOpen.add(
                    [this](BoolCallback cb, const std::string& p, const std::string& u) {
                        ShowAppOpen(cb, p, u);
                    });
                break;
            case KSAdType::MREC:
                h.show = hub.ShowMrec.add(
                    [this](BoolCallback cb, const std::string& p) { ShowMrecAd(cb, p); });
                h.specific = hub.ShowSpecificMrec.add(
                    [this](BoolCallback cb, const std::string& p, const std::string& u) {
                        ShowMrecAd(cb, p, u);
                    });
                h.hide = hub.HideMrec.add([this] { HideMrecAd(); });
                break;
        }
    }
    void UnsubscribeRequests(KSAdType kind) {
        Handles& h = _requestHandles[static_cast<size_t>(kind)];
        KSMediationCallbacks& hub = Parent().Callbacks();
        switch (kind) {
            case KSAdType::Banner:
                hub.ShowBanner.remove(h.show);
                hub.ShowSpecificBanner.remove(h.specific);
                hub.HideBanner.remove(h.hide);
                break;
            case KSAdType::Interstitial:
                hub.ShowInterstitial.remove(h.show);
                hub.ShowSpecificInterstitial.remove(h.specific);
                break;
            case KSAdType::Rewarded:
                hub.ShowRewarded.remove(h.show);
                hub.ShowSpecificRewarded.remove(h.specific);
                break;
            case KSAdType::AppOpen:
                hub.ShowAppOpen.remove(h.show);
                hub.ShowSpecificAppOpen.remove(h.specific);
                break;
            case KSAdType::MREC:
                hub.ShowMrec.remove(h.show);
                hub.ShowSpecificMrec.remove(h.specific);
                hub.HideMrec.remove(h.hide);
                break;
        }
        // Back to zeros, so that IsSubscribed() turns false and the kind can be subscribed again.
        h = Handles{};
    }
    bool IsSubscribed(KSAdType kind) const {
        return _requestHandles[static_cast<size_t>(kind)].show != 0;
    }

    uint32_t _adInitialization = 0;

  private:
    struct Handles {
        uint32_t show = 0;
        uint32_t specific = 0;
        uint32_t hide = 0;
    };
    // Indexed by the numeric value of KSAdType, 0 to 4, so MREC uses slot 3. A further kind needs
    // a larger array, a case in both switches and an entry in both kind lists above.
    std::array<Handles, 5> _requestHandles{};
    uint32_t _initializationHandle = 0;
    // Stays 0 while no wait for the manager is pending.
    uint32_t _waitForManager = 0;
};

}  // namespace Kestrio
