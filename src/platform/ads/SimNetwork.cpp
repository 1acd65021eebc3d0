/*
 * Gives an ad SDK simulation its random draws, its delayed callbacks and its place on the shared
 * AdStage. Draws come from one generator per network, seeded by key, so their order decides the
 * outcomes. present puts an advert on the stage and starts run, which then advances it frame by
 * frame, reports reward and closing, and frees the network for the next advert.
 */
#include "platform/ads/SimNetwork.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "platform/Device.h"

namespace platform::ads {

// The seed must read key_, as networkKey has been moved from; this relies on key_ being declared
// before rng_.
SimNetwork::SimNetwork(std::string networkKey)
    : key_(std::move(networkKey)), rng_(AdSimulation::seedFor(key_)) {}

SimNetwork::~SimNetwork() {
    // The stage outlives every engine: leave nothing of ours on it.
    AdStage& stage = AdStage::instance();
    if (presenting_) {
        stage.end();
    }
    for (AdView* v : {&stage.bannerView(), &stage.mrecView()}) {
        if (v->network == displayName()) {
            *v = AdView{};
        }
    }
}

const NetworkProfile& SimNetwork::profile() const {
    const AdProfile& p = AdSimulation::profile();
    return key_ == AdProfile::kGoogleKey ? p.google : p.max;
}

double SimNetwork::loadLatency(AdFormat f) {
    const FormatProfile& fp = format(f);
    std::uniform_real_distribution<double> d(fp.latencyMin, fp.latencyMax);
    return d(rng_);
}

bool SimNetwork::online() {
    return Device::isInternetReachable();
}

bool SimNetwork::fills(AdFormat f) {
    // Drawn even offline, so an --offline run does not shift the draws of the loads after it.
    std::uniform_real_distribution<double> d(0.0, 1.0);
    double roll = d(rng_);
    // The roll lies in 0 to below 1: at a rate of 0.75, a roll of 0.74 fills and 0.75 does not.
    return online() && roll < format(f).fillRate;
}

bool SimNetwork::displayFails(AdFormat f) {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(rng_) < format(f).displayFailureRate;
}

int SimNetwork::pick(int n) {
    // The distribution needs a non-empty range; 0 or 1 choices also cost no draw.
    if (n <= 1) {
        return 0;
    }
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(rng_);
}

void SimNetwork::after(double seconds, std::function<void()> fn) {
    engine::Engine::get().delayCall(nullptr, static_cast<float>(seconds), std::move(fn), true);
}

bool SimNetwork::present(AdFormat f, const std::string& placement, Presentation p) {
    AdStage& stage = AdStage::instance();
    // presenting_ stays set until run has noticed the end, and current_ still holds the old
    // callbacks till then.
    if (presenting_ || stage.showing()) {
        return false;
    }
    FullscreenAd ad;
    ad.format = f;
    ad.network = displayName();
    ad.placement = placement;
    ad.closeAfter = format(f).closeAfter;
    ad.watchTime = f == AdFormat::Rewarded ? format(f).watchTime : 0.0;
    stage.begin(ad);
    presenting_ = true;
    current_ = std::move(p);
    engine::Engine::get().startRoutine(nullptr, run());
    return true;
}

engine::Routine SimNetwork::run() {
    // Shown from game code at any step: the opening is reported at the delayed-routine step.
    co_await engine::nextFrame();
    if (current_.opened) {
        current_.opened();
    }
    AdStage& stage = AdStage::instance();
    while (true) {
        FullscreenAd* ad = stage.current();
        if (!ad) {
            break;
        }
        // Tested ahead of the close request, so an advert closed in the frame it reaches its watch
        // time still pays.
        if (ad->format == AdFormat::Rewarded && !ad->rewardReported &&
            ad->elapsed >= ad->watchTime) {
            ad->rewardReported = true;
            if (current_.rewarded) {
                current_.rewarded();
            }
        }
        if (stage.closeRequested()) {
            break;
        }
        co_await engine::nextFrame();
        if (FullscreenAd* still = stage.current()) {
            still->elapsed += engine::Time::unscaledDelta();
        }
    }
    stage.end();
    presenting_ = false;
    // Callbacks are taken out and the state reset before closed runs, so its handler can present
    // the next advert without having it wiped.
    Presentation done = std::move(current_);
    current_ = {};
    if (done.closed) {
        done.closed();
    }
}

AdView& SimNetwork::view(AdFormat f) {
    AdStage& stage = AdStage::instance();
    return f == AdFormat::MREC ? stage.mrecView() : stage.bannerView();
}

// Hiding touches the view if this network still owns it; the position changes only when showing.
void SimNetwork::setView(AdFormat f, bool visible, ViewPosition position) {
    AdView& v = view(f);
    if (visible) {
        v.visible = true;
        v.position = position;
        v.network = displayName();
    } else if (v.network == displayName()) {
        v.visible = false;
    }
}

}  // namespace platform::ads
