/*
 * Registers two ad units and two show handlers with the mediation manager when created, and takes
 * them out again when destroyed. A show request goes through show(), which puts an advert on the
 * shared AdStage and keeps a rewarded callback in pending_; onFrame then ages that advert, reports
 * the reward and ends it on a close request. The stage holds the advert's state, so the units ask
 * it whether they are showing.
 */
#pragma once
// A stand-in ad network for the player side's tests: always-loaded interstitial and rewarded
// units that serve the mediation manager's requests on the ad stage as the simulated networks
// do (the advert comes up, counts its time, reports the reward at the watch time while it is
// still up, and goes when the player's close tap arrives).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kestrio/mediation/IKSMediationAd.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/ads/AdStage.h"

namespace apptest {

class FakeAdNetwork : public engine::ComponentOf<FakeAdNetwork> {
  public:
    struct Unit : Kestrio::IKSMediationAd {
        Kestrio::KSAdType kind;
        bool ready = true;
        explicit Unit(Kestrio::KSAdType k) : kind(k) {}
        Kestrio::KSAdType AdType() const override { return kind; }
        bool IsReady() const override { return ready; }
        // Both sides of the comparison ask "is it rewarded", so an advert of another format counts
        // as the interstitial's. With a rewarded advert up, the interstitial unit compares true
        // with false and answers no.
        bool IsShowing() const override {
            const platform::ads::FullscreenAd* ad = platform::ads::AdStage::instance().showing();
            return ad && (ad->format == platform::ads::AdFormat::Rewarded) ==
                             (kind == Kestrio::KSAdType::Rewarded);
        }
        void Load() override {}
    };

    Unit interstitial{Kestrio::KSAdType::Interstitial};
    Unit rewarded{Kestrio::KSAdType::Rewarded};
    // Copied into the advert by show(), so a change counts from the next advert on, not for the
    // one on screen.
    double closeAfter = 5;
    double watchTime = 15;
    int shows = 0;

    // On a persistent object of the current engine.
    static FakeAdNetwork& install() {
        engine::GameObject* o = engine::GameObject::create("FakeAdNetwork");
        engine::Engine::get().keepAcrossLoads(o);
        return *o->addComponent<FakeAdNetwork>();
    }

  protected:
    void onCreate() override {
        Kestrio::KSMediationManager& m = Kestrio::KSMediationManager::Instance();
        m.AddAdUnit(&interstitial);
        m.AddAdUnit(&rewarded);
        // The handlers capture this, so their handles are kept for onDestroy to remove them before
        // the component is gone.
        rewardedHandle_ = m.Callbacks().ShowRewarded.add(
            [this](std::function<void(bool)> cb, const std::string& placement) {
                show(platform::ads::AdFormat::Rewarded, std::move(cb), placement);
            });
        interstitialHandle_ = m.Callbacks().ShowInterstitial.add(
            [this](std::function<void(bool)> cb, const std::string& placement) {
                // Hands no callback on: the caller is answered at once below, and onFrame has
                // nothing to report later.
                show(platform::ads::AdFormat::Interstitial, nullptr, placement);
                if (cb) {
                    cb(true);
                }
            });
    }
    void onDestroy() override {
        // The manager may already be gone, and then there is nothing to take out; the stage is
        // reset either way.
        if (Kestrio::KSMediationManager* m = Kestrio::KSMediationManager::Existing()) {
            m->RemoveAdUnit(&interstitial);
            m->RemoveAdUnit(&rewarded);
            m->Callbacks().ShowRewarded.remove(rewardedHandle_);
            m->Callbacks().ShowInterstitial.remove(interstitialHandle_);
        }
        platform::ads::AdStage::instance().reset();
    }
    void onFrame() override {
        platform::ads::AdStage& stage = platform::ads::AdStage::instance();
        platform::ads::FullscreenAd* ad = stage.current();
        if (!ad) {
            return;
        }
        // Unscaled time keeps the advert counting while the game's time scale is 0.
        ad->elapsed += engine::Time::unscaledDelta();
        if (ad->format == platform::ads::AdFormat::Rewarded && !ad->rewardReported &&
            ad->elapsed >= ad->watchTime) {
            // Set before the callback runs and checked above, so the reward is reported once
            // although elapsed stays past the watch time: with 15, a step from 14.9 to 15.1
            // reports and the next frame does not.
            ad->rewardReported = true;
            if (pending_) {
                pending_(true);
            }
        }
        // Comes after the reward check, so a close in the very frame that reaches the watch time
        // still earns the reward; an earlier close drops the callback uncalled.
        if (stage.closeRequested()) {
            pending_ = nullptr;
            stage.end();
        }
    }

  private:
    void show(platform::ads::AdFormat format, std::function<void(bool)> cb,
              const std::string& placement) {
        platform::ads::AdStage& stage = platform::ads::AdStage::instance();
        if (stage.showing()) {
            return;
        }
        platform::ads::FullscreenAd ad;
        ad.format = format;
        ad.network = "FakeNet";
        ad.placement = placement;
        ad.closeAfter = closeAfter;
        ad.watchTime = format == platform::ads::AdFormat::Rewarded ? watchTime : 0;
        stage.begin(ad);
        pending_ = std::move(cb);
        ++shows;
    }

    std::function<void(bool)> pending_;
    uint32_t rewardedHandle_ = 0;
    uint32_t interstitialHandle_ = 0;
};

}  // namespace apptest
