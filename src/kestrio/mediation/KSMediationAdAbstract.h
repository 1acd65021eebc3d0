#pragma once
// One ad unit of a network module (T the unit class, N its module): loading with a 2^n s retry
// after failures, showing with the one pending show callback, the notification triggers that
// the network leaves call, and the interruption the backfill module uses. The network-specific
// steps are the leaves LoadImpl, ShowImpl, HideImpl, IsReady and the kind's Impls.

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "kestrio/mediation/IKSMediationAd.h"
#include "kestrio/mediation/KSAdInfo.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/services/KSAPIHelpers.h"
#include "kestrio/services/KSAnalytics.h"

namespace Kestrio {

template <class T, class N>
class KSMediationAdAbstract : public engine::Component, public IKSMediationAd {
  public:
    using BoolCallback = std::function<void(bool)>;
    static constexpr const char* EVENT_LOADING_TIME = "AdLoadingTime";

    // A unit object for this id, set up and listening; none for an empty id.
    static T* Initialize(const std::string& adId) {
        if (adId.empty()) {
            return nullptr;
        }
        engine::Engine& e = engine::Engine::get();
        engine::GameObject* obj = e.createObject(T::kClassName);
        T* unit = obj->addComponent<T>();
        unit->_adId = adId;
        unit->InitializeCallbacks();
        return unit;
    }

    std::string AdUnitId() const override { return _adId; }
    void SetAdUnitId(const std::string& id) { _adId = id; }
    static N& MediationInstance() { return N::Instance(); }

    void Load() override {
        _adIteration += 1;
        _timeToLoad = now();
        if (_isLoading || (_isFirstLoadRequested && IsReady()) || _interrupted) {
            return;
        }
        _isFirstLoadRequested = true;
        _isLoading = true;
        log("Loading Ad : " + kindName() + ":" + _adId);
        LoadedAdInfo = KSAdInfo();
        LoadedAdInfo.AdUnitIdentifier = _adId;
        try {
            LoadImpl();
        } catch (const std::exception&) {
            // The load stays marked in flight: a unit with a bad id must not spin on retries.
            logError("Failed Load Ad : Please Check Ad Unit");
        }
    }

    void Show(const std::string& placementName = "default",
              BoolCallback callback = nullptr) override {
        if (_interrupted) {
            return;
        }
        _isShowRequested = true;
        if (!IsReady() && !_isLoading) {
            if (AdType() == KSAdType::Rewarded) {
                KSAnalytics::NewDesignEvent("RewardedNoAd" + placementName + ":NoAdReady",
                                            std::optional<float>(0.0f));
            }
            Load();
            log("Ad is not ready : " + kindName());
            return;
        }
        // A show already handed to a network counts as on screen: a second request while the
        // first waits for its display would fail the first one's advert.
        if (manager().IsAdShowing(AdType()) || anyShowPending()) {
            log("Ad is already showing : " + kindName());
            return;
        }
        CurrentCallback = std::move(callback);
        ShowingAdInfo.Set(LoadedAdInfo);
        ShowingAdInfo.SetPlacement(placementName);
        ShowingAdInfo.AdUnitIdentifier = _adId;
        log("Show Ad requested : " + kindName() + " : " + ShowingAdInfo.Placement());
        ShowImpl();
    }

    void Hide() override {
        _isShowRequested = false;
        HideImpl();
    }
    bool IsShowing() const override { return _isShowing; }
    bool IsShowPending() const override { return _showPending; }

    // --- triggers the network leaves call ---
    void TriggerLoadedEvent(const KSAdInfo& adInfo) {
        if (!belongs(adInfo)) {
            return;
        }
        cancelRetry();
        LoadedAdInfo.Set(adInfo);
        LoadedAdInfo.SetPlacement(KSAdInfo::kDefaultPlacement);
        _loadRetryAttempt = 0;
        _isLoading = false;
        _timeToLoad = now() - _timeToLoad;
        logTrigger("Ad Loaded: ", LoadedAdInfo);
        TriggerLoadedEventImpl();
        SendLoadTimeEvent();
    }
    void TriggerDisplayedEvent(const KSAdInfo& adInfo) {
        if (!belongs(adInfo)) {
            return;
        }
        _isShowing = true;
        _showPending = false;
        logTrigger("Ad Displayed: ", ShowingAdInfo);
        TriggerDisplayedEventImpl();
    }
    void TriggerImpressionEvent(const KSAdInfo& adInfo) {
        if (!belongs(adInfo)) {
            return;
        }
        logTrigger("Ad Impression validated: ", ShowingAdInfo);
        TriggerImpressionEventImpl();
    }
    void TriggerClosedEvent() {
        if (!belongs(ShowingAdInfo)) {
            return;
        }
        ForceLoad(this);
        _isShowing = false;
        _showPending = false;
        CurrentCallback = nullptr;
        logTrigger("Ad Closed: ", ShowingAdInfo);
        TriggerClosedEventImpl();
    }
    void TriggerClickedEvent() {
        if (!belongs(ShowingAdInfo)) {
            return;
        }
        logTrigger("Ad Clicked: ", ShowingAdInfo);
        TriggerClickedEventImpl();
    }
    void TriggerLoadFailedEvent() {
        if (!belongs(LoadedAdInfo)) {
            return;
        }
        _isLoading = false;
        startRetry();
        logTrigger("Ad Failed to load: ", LoadedAdInfo);
        TriggerLoadFailedEventImpl();
    }
    void TriggerDisplayFailedEvent() {
        if (!belongs(ShowingAdInfo)) {
            return;
        }
        _showPending = false;
        Load();
        logTrigger("Ad Failed to display: ", ShowingAdInfo);
        TriggerDisplayFailedEventImpl();
        CurrentCallback = nullptr;
    }

    // Every advert that closes starts loading its successor at once.
    static void ForceLoad(IKSMediationAd* unit) {
        KSMediationManager& m = KSMediationManager::Instance();
        for (size_t i = 0; i < m.AllAdUnits.size(); ++i) {
            if (m.AllAdUnits[i] == unit) {
                m.CurrentLoadingAdIndex = static_cast<int32_t>(i);
            }
        }
        unit->Load();
    }
    void InterruptAdLoading() {
        _interrupted = true;
        cancelRetry();
    }
    void ResetAdLoading() {
        _interrupted = false;
        Load();
    }

    // --- state a tester or a network leaf may read ---
    KSAdInfo LoadedAdInfo;
    KSAdInfo ShowingAdInfo;
    BoolCallback CurrentCallback;
    int32_t LoadRetryAttempt() const { return _loadRetryAttempt; }
    int32_t AdIteration() const { return _adIteration; }
    float TimeToLoad() const { return _timeToLoad; }
    bool IsLoading() const { return _isLoading; }
    bool IsInterrupted() const { return _interrupted; }
    bool IsShowRequested() const { return _isShowRequested; }
    // The seconds the pending reload waits, 0 when none is pending.
    double PendingRetryDelay() const { return _retryRoutine ? _retryDelay : 0.0; }

  protected:
    virtual void LoadImpl() = 0;
    virtual void ShowImpl() = 0;
    virtual void HideImpl() {}
    virtual void TriggerLoadedEventImpl() {}
    virtual void TriggerDisplayedEventImpl() {}
    virtual void TriggerClosedEventImpl() {}
    virtual void TriggerClickedEventImpl() {}
    virtual void TriggerImpressionEventImpl() {}
    virtual void TriggerLoadFailedEventImpl() {}
    virtual void TriggerDisplayFailedEventImpl() {}

    void onCreate() override {
        if (!transform().parent()) {
            engine::Engine::get().keepAcrossLoads(&gameObject());
        }
        manager().AddAdUnit(this);
    }
    void onDestroy() override {
        if (KSMediationManager* m = KSMediationManager::Existing()) {
            m->RemoveAdUnit(this);
        }
    }

    // For a show leaf that had no advert to hand over (a unit still loading its next one): the
    // network will report nothing, so the show is not awaited.
    void nothingToShow() { _showPending = false; }

    static KSMediationManager& manager() { return KSMediationManager::Instance(); }
    std::string kindName() const { return ToString(AdType()); }

    // Raises a notification on the unit's module hub, then on the manager's.
    template <class F>
    void raise(F&& f) {
        f(MediationInstance().Callbacks());
        f(manager().Callbacks());
    }
    void adEvent(platform::AdAction action, const KSAdInfo& info) {
        KSAnalytics::NewAdEvent(action, analyticsType(), info.NetworkName, info.Placement());
    }
    // A failed load names no network or placement of its own.
    void loadFailedAdEvent() {
        KSAnalytics::NewAdEvent(platform::AdAction::FailedShow, analyticsType(), "Max",
                                KSMediationManager::FAILED_LOAD_PLACEMENT_NAME);
    }
    const char* analyticsType() const {
        switch (AdType()) {
            case KSAdType::Banner: return "Banner";
            case KSAdType::Interstitial: return "Interstitial";
            case KSAdType::Rewarded: return "RewardedVideo";
            case KSAdType::AppOpen: return "AppOpen";
            case KSAdType::MREC: return "MREC";
        }
        return "Interstitial";
    }
    // Calls the pending show callback; it stays pending (the game may close the advert later).
    void callBack(bool result) {
        if (CurrentCallback) {
            BoolCallback cb = CurrentCallback;
            cb(result);
        }
    }
    void log(const std::string& text) const {
        engine::Log::info("[{}] {}", MediationInstance().ModuleName(), text);
    }
    void logError(const std::string& text) const {
        engine::Log::error("[{}] {}", MediationInstance().ModuleName(), text);
    }

    std::string _adId;
    int32_t _loadRetryAttempt = 0;
    int32_t _adIteration = 0;
    float _timeToLoad = 0;
    bool _isLoading = false;
    bool _isShowing = false;
    bool _isShowRequested = false;
    bool _isFirstLoadRequested = false;
    bool _interrupted = false;
    // Set by full-screen ShowImpls until the network reports the display or its failure.
    bool _showPending = false;

  private:
    static float now() { return engine::Time::unscaledElapsed(); }
    bool belongs(const KSAdInfo& info) const { return info.AdUnitIdentifier == _adId; }
    bool anyShowPending() const {
        for (IKSMediationAd* u : manager().AllAdUnits) {
            if (u->AdType() == AdType() && u->IsShowPending()) {
                return true;
            }
        }
        return false;
    }
    void logTrigger(const char* label, const KSAdInfo& info) const {
        log(label + kindName() + " (" + info.Placement() + "-" + _adId + ")");
    }

    void SendLoadTimeEvent() {
        std::time_t t = std::time(nullptr);
        char date[32] = {};
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
        std::string unique = KSAPIHelpers::UniqueId(
            std::string(date) + LoadedAdInfo.AdFormat + LoadedAdInfo.Placement() +
            LoadedAdInfo.NetworkName + LoadedAdInfo.AdUnitIdentifier +
            fmt::format("{}{}", _timeToLoad, _adIteration));
        KSAnalytics::NewDesignEvent(
            KSAnalytics::CreateEventId({EVENT_LOADING_TIME, LoadedAdInfo.AdFormat,
                                        LoadedAdInfo.Placement(), LoadedAdInfo.NetworkName,
                                        unique}),
            {{"unitId", _adId}, {"time", _timeToLoad}, {"loadIteration", _adIteration}}, 0.0f);
    }

    void startRetry() {
        cancelRetry();
        if (_interrupted) {
            return;
        }
        _loadRetryAttempt += 1;
        _retryDelay = std::pow(2.0, _loadRetryAttempt);
        engine::Log::debug("Retry delay :{}", _retryDelay);
        _retryRoutine = engine::Engine::get().delayCall(
            this, static_cast<float>(_retryDelay),
            [this] {
                _retryRoutine = 0;
                if (!_interrupted) {
                    Load();
                }
            },
            true);
    }
    void cancelRetry() {
        if (_retryRoutine) {
            engine::Engine::get().stopRoutine(_retryRoutine);
            _retryRoutine = 0;
        }
    }

    engine::RoutineId _retryRoutine = 0;
    double _retryDelay = 0;
};

}  // namespace Kestrio
