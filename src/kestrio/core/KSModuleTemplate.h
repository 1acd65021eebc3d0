/*
 * Claims the single instance in onCreate, lets the derived class subscribe to events there, and
 * runs initialisation as a race between the module and a timer routine. Initialize starts the
 * routine, then InitializeModule; the module ends by calling InitializationComplete, at once or
 * from a later callback, and the routine makes that call when the limit passes first. Both sides
 * share _isInitialized and _checkInitRoutine, so the order in which these are written matters.
 */
#pragma once
// The lifecycle every SDK service module shares: one instance per class that survives scene
// loads, an event hub, a remote on/off switch, and an initialisation that must finish within a
// time limit or counts as failed.

#include <fmt/format.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "kestrio/core/IKSModule.h"
#include "kestrio/core/KSSingleton.h"
#include "kestrio/services/KSAPIHelpers.h"
#include "kestrio/services/KSAnalytics.h"
#include "kestrio/services/KSRemoteConfig.h"

namespace Kestrio {

template <class T, class N>
class KSModuleTemplate : public KSSingleton<T>, public IKSModule {
  public:
    std::string ModuleVersion() const override { return "1.0.0"; }
    std::string ModuleName() const override { return T::kClassName; }
    virtual std::string RemoteConfigKey() const { return T::kClassName; }
    virtual std::string LogColor() const { return "white"; }
    float TimeForInitialization() const override { return _totalInitTime; }
    bool IsInitialized() const override { return _isInitialized; }
    bool MustBeInitialized() const override {
        return KSRemoteConfig::GetBooleanValue(RemoteConfigKey());
    }

    N& Callbacks() { return *_callbacks; }

    void Initialize() {
        if (!MustBeInitialized()) {
            log(spdlog::level::warn, "Module disabled by Config !");
            Clear();
            return;
        }
        if (_isInitialized) {
            log(spdlog::level::warn, "Module already initialized !");
            return;
        }
        log(spdlog::level::info, "Initialization started...");
        _timer = engine::Time::unscaledElapsed();
        if (_useCheckInit) {
            // Started before InitializeModule, so a module that completes inside that call already
            // has a routine id to stop.
            _checkInitRoutine = this->startRoutine(checkInit());
        }
        InitializeModule();
        // Comes after InitializeModule: a module that completes synchronously has raised
        // OnInitialized before this event. Modules that subscribed to their parent's
        // Initialization start here.
        _callbacks->Initialization();
        KSAnalytics::NewDesignEvent(
            KSAnalytics::CreateEventId({"InitialisationStart", ModuleName()}),
            {{"version", ModuleVersion()}});
    }

    void InitializationComplete(bool success) {
        // Only a success blocks further calls. After a timeout has reported failure, a late
        // success still passes and raises OnInitialized a second time.
        if (_isInitialized) {
            log(spdlog::level::warn, "End of initialization has already been triggered !");
            return;
        }
        _totalInitTime = engine::Time::unscaledElapsed() - _timer;
        if (_checkInitRoutine) {
            this->stopRoutine(_checkInitRoutine);
            _checkInitRoutine = 0;
        }
        std::string secs = fmt::format("{}", _totalInitTime);
        if (success) {
            log(spdlog::level::info, "...initialization succeeded after " + secs + " secs !");
        } else {
            log(spdlog::level::err, "...initialization failed after " + secs + " secs !");
        }
        // Set before the event is raised, because KSModuleParent reads child->IsInitialized() from
        // inside the OnInitialized call.
        _isInitialized = success;
        _callbacks->OnInitialized(success);
        std::string unique =
            KSAPIHelpers::UniqueId(ModuleName() + ModuleVersion() + (success ? "1" : "0") + secs);
        KSAnalytics::NewDesignEvent(
            KSAnalytics::CreateEventId({"InitialisationComplete", ModuleName(), unique}),
            {{"version", ModuleVersion()}, {"success", success}, {"initTime", _totalInitTime}});
    }

    // Runs the subscription hook alone; neither Initialize nor the timer is started by this call
    // itself.
    void ForceInitialization() { InitializeCallbacks(); }
    // Has an effect only before Initialize, which reads the flag once when it decides whether to
    // start the routine.
    void InitWithoutTimer() { _useCheckInit = false; }
    void SetMaxInitTime(float seconds) { _maxInitTime = seconds; }

  protected:
    virtual void InitializeCallbacks() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void InitializeModule() {}
    virtual void ClearInitialization() {}
    virtual void Clear() { _callbacks->Clear(); }

    void onCreate() override {
        auto& known = KSSingleton<T>::known();
        // Returning here does not stop a derived onCreate that called this one, so derived classes
        // must test duplicate_ before they register anywhere.
        if (known && known.get() != static_cast<T*>(this)) {
            log(spdlog::level::info, "Module has already been instantiated.");
            engine::Engine::get().destroy(&this->gameObject());
            duplicate_ = true;
            return;
        }
        known = static_cast<T*>(this);
        if (!this->transform().parent()) {
            engine::Engine::get().keepAcrossLoads(&this->gameObject());
        }
        InitializeCallbacks();
        // A default of "1" leaves the module switched on when the remote configuration has no
        // value for its key.
        KSRemoteConfig::AddDefaultValue(RemoteConfigKey(), "1");
        OnAwake();
    }

    void onFirstFrame() override {
        if (duplicate_) {
            return;
        }
        log(spdlog::level::info, "Version : " + ModuleVersion());
        OnStart();
    }

    void log(spdlog::level::level_enum level, const std::string& text) const {
        engine::Log::logger().log(level, "[{}] {}", ModuleName(), text);
    }

    bool _isInitialized = false;
    float _timer = 0;
    float _totalInitTime = 0;
    // Shared, so the engine can copy the component; a module is never cloned in practice.
    std::shared_ptr<N> _callbacks = std::make_shared<N>();
    engine::RoutineId _checkInitRoutine = 0;
    bool _useCheckInit = true;
    float _maxInitTime = 5;
    bool duplicate_ = false;

  private:
    engine::Routine checkInit() {
        float counter = 0;
        while (true) {
            // Adds up nominal 0.2 second waits instead of reading the clock: a limit of 5 is
            // passed after about 25 waits, and a limit of 3 after about 15.
            if (counter > _maxInitTime || _isInitialized) {
                // Cleared first, so that InitializationComplete does not stop the routine it is
                // being called from.
                _checkInitRoutine = 0;
                InitializationComplete(_isInitialized);
                co_return;
            }
            co_await engine::waitUnscaled(0.2f);
            counter += 0.2f;
        }
    }
};

}  // namespace Kestrio
