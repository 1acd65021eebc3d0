/*
 * Plays the part of an ad SDK by answering loads and shows from random draws and delayed
 * callbacks. startLoad settles latency and fill at once, finishLoad later turns them into ad or
 * error data and raises the format's events, and showFullscreen spends the ready advert. Banner
 * and MREC run through createView, setViewVisible and scheduleRefresh, where a filled load on a
 * visible view queues the next one. The methods share one record per unit id in units_. Queued
 * callbacks are not cancelled: they carry a generation number and drop out when the record has
 * moved on.
 */
#include "platform/ads/MaxSdkSim.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace platform::ads {

namespace {

ViewPosition stagePosition(MaxViewPosition p) {
    switch (p) {
        case MaxViewPosition::TopCenter: return ViewPosition::TopCenter;
        case MaxViewPosition::Centered: return ViewPosition::Centered;
        case MaxViewPosition::BottomCenter: return ViewPosition::BottomCenter;
    }
    return ViewPosition::BottomCenter;
}

// Rounds to the nearest millisecond where a plain cast would cut off: 1.2346 s gives 1235, not
// 1234.
int64_t millis(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace

MaxSdkSim& MaxSdkSim::get() {
    return engine::Engine::get().module<MaxSdkSim>();
}

MaxSdkSim::MaxSdkSim() : net_(AdProfile::kMaxKey) {
    // Shared by the instances of the process, so serials run 1, 2, 3 even where a later SDK reuses
    // an address.
    static uint64_t made = 0;
    serial_ = ++made;
}

const char* MaxSdkSim::formatLabel(AdFormat f) {
    return ToString(f);
}

void MaxSdkSim::setSdkKey(const std::string& key) {
    sdkKey_ = key;
}

void MaxSdkSim::initializeSdk() {
    // Tests the request, not initialized_, so a second call during the start-up delay cannot queue
    // a second notification.
    if (initializeRequested_) {
        return;
    }
    initializeRequested_ = true;
    net_.after(net_.profile().startupDelay, [this] {
        initialized_ = true;
        initialized();
    });
}

std::string MaxSdkSim::version() const {
    return net_.profile().version;
}

std::vector<MaxMediatedNetwork> MaxSdkSim::availableMediatedNetworks() const {
    std::vector<MaxMediatedNetwork> out;
    for (const MediatedNetworkProfile& m : net_.profile().mediated) {
        out.push_back({m.name, m.adapterClassName, m.adapterVersion, m.sdkVersion});
    }
    return out;
}

// Creates the record on first use and otherwise overwrites its format. finishLoad and
// scheduleRefresh read that format later, so a unit id has to stay with one format while work is
// pending.
MaxSdkSim::Unit& MaxSdkSim::unit(const std::string& unitId, AdFormat f) {
    Unit& u = units_[unitId];
    u.format = f;
    return u;
}

const MaxSdkSim::Unit* MaxSdkSim::find(const std::string& unitId) const {
    auto it = units_.find(unitId);
    return it == units_.end() ? nullptr : &it->second;
}

const MaxSdkSim::ViewState* MaxSdkSim::view(const std::string& unitId) const {
    const Unit* u = find(unitId);
    return u ? &u->view : nullptr;
}

// Lists the first networks in profile order, up to the one that ended the search. With responses 3
// and filled, entries 0 and 1 report no fill and entry 2 is loaded; without filled, the last one
// fails as well.
MaxWaterfallInfo MaxSdkSim::waterfall(AdFormat f, int responses, bool filled, double latency) {
    MaxWaterfallInfo w;
    w.name = std::string("Default ") + ToString(f) + " Waterfall";
    w.testName = "control";
    w.latencyMillis = millis(latency);
    const auto& mediated = net_.profile().mediated;
    // The size bound matters when no network is mediated: finishLoad then passes 1 for a filled
    // load, and the list stays empty.
    for (int i = 0; i < responses && i < static_cast<int>(mediated.size()); ++i) {
        const MediatedNetworkProfile& m = mediated[static_cast<size_t>(i)];
        MaxNetworkResponse r;
        r.mediatedNetwork = {m.name, m.adapterClassName, m.adapterVersion, m.sdkVersion};
        r.isBidding = m.bidding;
        // An even share of the total, rounded by itself: 1 s over 3 networks gives 333 ms each, so
        // the entries may not add up to the waterfall's latency. The loop body needs responses
        // above 0, which rules out a division by zero.
        r.latencyMillis = millis(latency / responses);
        bool last = i == responses - 1;
        if (filled && last) {
            r.adLoadState = MaxNetworkResponse::LoadState::AdLoaded;
        } else {
            r.adLoadState = MaxNetworkResponse::LoadState::FailedToLoad;
            auto e = std::make_shared<MaxErrorInfo>();
            e->code = MaxErrorInfo::NoFill;
            e->message = "No Fill";
            e->mediatedNetworkErrorCode = 3;
            e->mediatedNetworkErrorMessage = m.name + ": no ad to show";
            r.error = std::move(e);
        }
        w.networkResponses.push_back(std::move(r));
    }
    return w;
}

void MaxSdkSim::startLoad(const std::string& unitId, AdFormat f) {
    Unit& u = unit(unitId, f);
    if (u.loading) {
        return;
    }
    u.loading = true;
    ++loadsStarted_;
    int generation = ++u.generation;
    // Both draws happen at the start, so results follow the order in which loads begin, not the
    // order in which they end.
    u.latency = net_.loadLatency(f);
    u.willFill = net_.fills(f);
    net_.after(u.latency, [this, unitId, generation] { finishLoad(unitId, generation); });
}

void MaxSdkSim::finishLoad(const std::string& unitId, int generation) {
    auto it = units_.find(unitId);
    // Drops callbacks overtaken by a newer load: if createView restarts load 1 as load 2, the
    // callback of 1 finds generation 2 and leaves the record alone.
    if (it == units_.end() || it->second.generation != generation || !it->second.loading) {
        return;
    }
    Unit& u = it->second;
    AdFormat f = u.format;
    // Cleared before any event, so a listener can start the next load from its handler.
    u.loading = false;
    const auto& mediated = net_.profile().mediated;
    int networks = static_cast<int>(mediated.size());
    if (u.willFill) {
        int filledBy = net_.pick(networks);
        MaxAdInfo info;
        info.adUnitIdentifier = unitId;
        info.adFormat = formatLabel(f);
        info.networkName = networks > 0 ? mediated[static_cast<size_t>(filledBy)].name
                                        : net_.displayName();
        info.networkPlacement = info.networkName + "-" + ToString(f) + "-placement";
        info.creativeIdentifier = "sim-creative-" + std::to_string(++creativeCounter_);
        info.revenue = net_.format(f).revenue;
        info.revenuePrecision = "exact";
        if (networks > 0 && mediated[static_cast<size_t>(filledBy)].bidding) {
            info.dspName = "sim-dsp";
        }
        info.waterfallInfo = waterfall(f, filledBy + 1, true, u.latency);
        u.info = info;
        u.ready = true;
        if (f == AdFormat::Banner || f == AdFormat::MREC) {
            u.viewLoaded = true;
            // True for a refresh, and for a view shown before its advert arrived: setViewVisible
            // then left the stage empty.
            if (u.view.visible) {
                net_.setView(f, true, stagePosition(u.view.position));
                scheduleRefresh(unitId);
            }
        }
        events(f).loaded(unitId, info);
        if ((f == AdFormat::Banner || f == AdFormat::MREC) && u.view.visible) {
            MaxAdInfo shown = info;
            shown.placement = u.view.placement;
            events(f).revenuePaid(unitId, shown);
        }
        return;
    }
    MaxErrorInfo error;
    // Fill was settled when the load began; the connection is read again just to choose which
    // error to report.
    if (SimNetwork::online()) {
        error.code = MaxErrorInfo::NoFill;
        error.message = "No Fill";
        error.adLoadFailureInfo = "no network of the waterfall had an advert";
        error.waterfallInfo = waterfall(f, networks, false, u.latency);
    } else {
        error.code = MaxErrorInfo::NoNetwork;
        error.message = "No network connection";
        error.adLoadFailureInfo = "the device is offline";
    }
    // A failed reload takes back a full-screen advert loaded earlier, while a view keeps the
    // advert it has.
    if (f != AdFormat::Banner && f != AdFormat::MREC) {
        u.ready = false;
    }
    events(f).loadFailed(unitId, error);
}

void MaxSdkSim::loadInterstitial(const std::string& unitId) {
    startLoad(unitId, AdFormat::Interstitial);
}

bool MaxSdkSim::isInterstitialReady(const std::string& unitId) const {
    const Unit* u = find(unitId);
    return u && u->ready;
}

void MaxSdkSim::showInterstitial(const std::string& unitId, const std::string& placement) {
    showFullscreen(unitId, AdFormat::Interstitial, placement);
}

void MaxSdkSim::loadRewardedAd(const std::string& unitId) {
    startLoad(unitId, AdFormat::Rewarded);
}

bool MaxSdkSim::isRewardedAdReady(const std::string& unitId) const {
    return isInterstitialReady(unitId);
}

void MaxSdkSim::showRewardedAd(const std::string& unitId, const std::string& placement) {
    showFullscreen(unitId, AdFormat::Rewarded, placement);
}

void MaxSdkSim::loadAppOpenAd(const std::string& unitId) {
    startLoad(unitId, AdFormat::AppOpen);
}

bool MaxSdkSim::isAppOpenAdReady(const std::string& unitId) const {
    return isInterstitialReady(unitId);
}

void MaxSdkSim::showAppOpenAd(const std::string& unitId) {
    showFullscreen(unitId, AdFormat::AppOpen, "");
}

void MaxSdkSim::showFullscreen(const std::string& unitId, AdFormat f,
                               const std::string& placement) {
    Unit& u = unit(unitId, f);
    // Copied, since a load started while the advert is up may replace u.info before hidden is
    // raised.
    MaxAdInfo info = u.info;
    info.placement = placement;
    auto fail = [this, unitId, f, info](int code, const char* message) {
        MaxErrorInfo error;
        error.code = code;
        error.message = message;
        net_.after(0, [this, unitId, f, info, error] {
            events(f).displayFailed(unitId, error, info);
        });
    };
    if (!u.ready) {
        fail(MaxErrorInfo::AdNotReady, "Ad not ready");
        return;
    }
    // Spent before the remaining checks: a display failure or an occupied stage also uses up the
    // advert, and a new load is needed.
    u.ready = false;
    if (net_.displayFails(f)) {
        fail(MaxErrorInfo::AdDisplayFailed, "The advert failed to display");
        return;
    }
    SimNetwork::Presentation p;
    p.opened = [this, unitId, f, info] {
        events(f).displayed(unitId, info);
        events(f).revenuePaid(unitId, info);
    };
    if (f == AdFormat::Rewarded) {
        p.rewarded = [this, unitId, info] { rewardedEvents().rewardReceived(unitId, info); };
    }
    p.closed = [this, unitId, f, info] { events(f).hidden(unitId, info); };
    if (!net_.present(f, placement, std::move(p))) {
        fail(MaxErrorInfo::FullscreenAdAlreadyShowing, "Another full-screen advert is showing");
    }
}

void MaxSdkSim::createView(const std::string& unitId, AdFormat f, MaxViewPosition position) {
    Unit& u = unit(unitId, f);
    bool wasVisible = u.view.visible;
    u.view.created = true;
    u.view.position = position;
    u.view.visible = false;
    ++u.view.creates;
    u.viewLoaded = false;
    u.ready = false;
    // The stage holds one view per format, so hiding for a unit that was not visible could take
    // down another unit's advert.
    if (wasVisible) {
        net_.setView(f, false, stagePosition(position));
    }
    // A new view starts loading by itself.
    u.loading = false;
    // With loading cleared this starts even if a load was running; the older callback then fails
    // the generation test.
    startLoad(unitId, f);
}

void MaxSdkSim::setViewVisible(const std::string& unitId, AdFormat f, bool visible) {
    Unit& u = unit(unitId, f);
    if (!u.view.created || u.view.visible == visible) {
        return;
    }
    u.view.visible = visible;
    // A view shown before it has loaded counts as visible in the record, while the stage stays
    // empty until finishLoad.
    net_.setView(f, visible && u.viewLoaded, stagePosition(u.view.position));
    if (visible && u.viewLoaded) {
        MaxAdInfo shown = u.info;
        shown.placement = u.view.placement;
        net_.after(0, [this, unitId, f, shown] { events(f).revenuePaid(unitId, shown); });
        scheduleRefresh(unitId);
    }
}

void MaxSdkSim::scheduleRefresh(const std::string& unitId) {
    Unit& u = units_[unitId];
    double every = net_.format(u.format).refresh;
    if (!u.view.autoRefresh || every <= 0) {
        return;
    }
    // Retires the timer queued before. With a 30 s interval, a loaded banner shown at 0 s, hidden,
    // and shown again at 10 s reloads at 40 s and not also at 30 s.
    int generation = ++u.refreshGeneration;
    net_.after(every, [this, unitId, generation] {
        Unit& v = units_[unitId];
        if (v.refreshGeneration == generation && v.view.visible && v.view.autoRefresh) {
            startLoad(unitId, v.format);
        }
    });
}

void MaxSdkSim::setAutoRefresh(const std::string& unitId, AdFormat f, bool on) {
    Unit& u = unit(unitId, f);
    u.view.autoRefresh = on;
    // A pending refresh of the old setting is dropped either way.
    ++u.refreshGeneration;
    // The interval starts afresh from now. A visible view still waiting for its first advert needs
    // no timer, as finishLoad queues one.
    if (on && u.view.visible && u.viewLoaded) {
        scheduleRefresh(unitId);
    }
}

void MaxSdkSim::createBanner(const std::string& unitId, MaxViewPosition position) {
    createView(unitId, AdFormat::Banner, position);
}

void MaxSdkSim::setBannerBackgroundColor(const std::string& unitId, MaxColor color) {
    unit(unitId, AdFormat::Banner).view.background = color;
}

void MaxSdkSim::loadBanner(const std::string& unitId) {
    // Counts requests, including those startLoad ignores because a load is running; loads from
    // creation or refresh are not counted.
    ++unit(unitId, AdFormat::Banner).view.explicitLoads;
    startLoad(unitId, AdFormat::Banner);
}

void MaxSdkSim::startBannerAutoRefresh(const std::string& unitId) {
    setAutoRefresh(unitId, AdFormat::Banner, true);
}

void MaxSdkSim::stopBannerAutoRefresh(const std::string& unitId) {
    setAutoRefresh(unitId, AdFormat::Banner, false);
}

void MaxSdkSim::setBannerPlacement(const std::string& unitId, const std::string& placement) {
    unit(unitId, AdFormat::Banner).view.placement = placement;
}

void MaxSdkSim::showBanner(const std::string& unitId) {
    setViewVisible(unitId, AdFormat::Banner, true);
}

void MaxSdkSim::hideBanner(const std::string& unitId) {
    setViewVisible(unitId, AdFormat::Banner, false);
}

// MREC shares the banner's path and differs by format, which selects its own events and stage
// view.
void MaxSdkSim::createMRec(const std::string& unitId, MaxViewPosition position) {
    createView(unitId, AdFormat::MREC, position);
}

void MaxSdkSim::loadMRec(const std::string& unitId) {
    ++unit(unitId, AdFormat::MREC).view.explicitLoads;
    startLoad(unitId, AdFormat::MREC);
}

void MaxSdkSim::startMRecAutoRefresh(const std::string& unitId) {
    setAutoRefresh(unitId, AdFormat::MREC, true);
}

void MaxSdkSim::stopMRecAutoRefresh(const std::string& unitId) {
    setAutoRefresh(unitId, AdFormat::MREC, false);
}

void MaxSdkSim::setMRecPlacement(const std::string& unitId, const std::string& placement) {
    unit(unitId, AdFormat::MREC).view.placement = placement;
}

void MaxSdkSim::showMRec(const std::string& unitId) {
    setViewVisible(unitId, AdFormat::MREC, true);
}

void MaxSdkSim::hideMRec(const std::string& unitId) {
    setViewVisible(unitId, AdFormat::MREC, false);
}

}  // namespace platform::ads
