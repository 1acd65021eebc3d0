/*
 * Turns each load result of the SDK into a series of analytics events that share one id. A result
 * gives a summary event, then a waterfall event, then two events for each network response. The
 * subscriptions are kept in handles_ and belong to the SDK whose serial is in sdkSerial_;
 * Initialize makes them, and StopSendingEvents removes them once remote configuration is ready and
 * does not ask for the events.
 */
#include "kestrio/max/KSMaxLoadEventSender.h"

#include <fmt/format.h>

#include <ctime>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "kestrio/services/KSAPIHelpers.h"
#include "kestrio/services/KSAnalytics.h"
#include "kestrio/services/KSEventAnalytics.h"
#include "kestrio/services/KSRemoteConfig.h"

namespace Kestrio {

namespace {

using platform::ads::AdFormat;
using platform::ads::MaxSdkSim;

// The formats to listen to. Initialize walks this list twice, and a format left out would not be
// reported.
constexpr AdFormat kOrder[] = {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner,
                               AdFormat::MREC, AdFormat::AppOpen};

// Local time to the second. The text takes 19 characters and a terminator, well within the 32
// bytes; localtime_r writes to the caller's own struct, not to a shared static one.
std::string localDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Looks the SDK up without assuming an engine exists, so StopSendingEvents can also run when the
// engine is gone. Null means there is nothing to unsubscribe from.
MaxSdkSim* currentSdk() {
    return engine::Engine::exists() ? engine::Engine::get().findModule<MaxSdkSim>() : nullptr;
}

// Joins the parts into one event id and sends the fields under it, with a fixed value of 0.
void send(std::initializer_list<std::string_view> parts, const KSMaxLoadEventSender::Params& p) {
    KSEventAnalytics::SendDesignEventDictio(KSAnalytics::CreateEventId(parts), p, 0.0f);
}

}  // namespace

void KSMaxLoadEventSender::Initialize() {
    KSRemoteConfig::AddDefaultValue(RC_SEND_MAX_LOADING_EVENTS, "0");
    MaxSdkSim& sdk = MaxSdkSim::get();
    // The same serial means this SDK is already handled; subscribing again would send every event
    // twice. The serial survives StopSendingEvents, so calling Initialize again on the same SDK
    // does not resume sending.
    if (sdkSerial_ == sdk.serial()) {
        return;
    }
    // A new engine has a new SDK; the old one is gone with its subscribers.
    handles_.clear();
    sdkSerial_ = sdk.serial();
    // The callbacks hold a plain this, so the sender must outlive its subscriptions; KSMax takes
    // it from Singleton. Each id is stored with its format and a flag for the loaded or the failed
    // list, which is what removal needs.
    for (AdFormat f : kOrder) {
        int id = sdk.events(f).loaded.add(
            [this](const std::string& unit, const platform::ads::MaxAdInfo& info) {
                SendAdLoadedEvent(unit, info);
            });
        handles_.push_back({f, true, id});
    }
    for (AdFormat f : kOrder) {
        int id = sdk.events(f).loadFailed.add(
            [this](const std::string& unit, const platform::ads::MaxErrorInfo& error) {
                SendAdLoadFailedEvent(unit, error);
            });
        handles_.push_back({f, false, id});
    }
    KSRemoteConfig::Callbacks().OnInitialized.add([this](bool) {
        // Only exactly 1 keeps the sending on: the default "0" stops it, and so would 2.
        if (KSRemoteConfig::GetIntValue(RC_SEND_MAX_LOADING_EVENTS) != 1) {
            StopSendingEvents();
        }
    });
}

// Unsubscribes from the SDK if it is still the one subscribed to, then forgets the handles in
// either case, so IsSending turns false.
void KSMaxLoadEventSender::StopSendingEvents() {
    MaxSdkSim* sdk = currentSdk();
    // The ids were issued by one particular SDK. On another one the same number could belong to a
    // different subscriber.
    if (sdk && sdk->serial() == sdkSerial_) {
        for (const Handle& h : handles_) {
            if (h.loaded) {
                sdk->events(h.format).loaded.remove(h.id);
            } else {
                sdk->events(h.format).loadFailed.remove(h.id);
            }
        }
    }
    handles_.clear();
}

// Sends the waterfall event, then two events for each network response: its details and its error.
// The responses are told apart by index, as "Nw0", "Nw1" and so on. Two responses give 1 + 2 * 2 =
// 5 events. A null waterfall still gives the first event, with null fields.
void KSMaxLoadEventSender::sendWaterfall(const char* root, const std::string& uid,
                                         const platform::ads::MaxWaterfallInfo* waterfall) {
    send({root, EVENT_WATERFALL_INFO, uid}, GetWaterfallInfoParameters(waterfall));
    if (!waterfall) {
        return;
    }
    for (size_t i = 0; i < waterfall->networkResponses.size(); ++i) {
        const platform::ads::MaxNetworkResponse& r = waterfall->networkResponses[i];
        std::string nw = EVENT_NETWORK_INFO + std::to_string(i);
        send({root, EVENT_WATERFALL_INFO, nw, uid}, GetNetworkResponseInfoParameters(&r));
        // The error pointer may be null; the event is then still sent with null fields, so every
        // response has its pair.
        send({root, EVENT_WATERFALL_INFO, nw, EVENT_ERROR_INFO, uid},
             GetErrorInfoParameters(r.error.get()));
    }
}

// Reports one successful load. The id is made once and passed to every event of this load, which
// is how they can be joined again later.
void KSMaxLoadEventSender::SendAdLoadedEvent(const std::string& unitID,
                                             const platform::ads::MaxAdInfo& adInfo) {
    try {
        const platform::ads::MaxWaterfallInfo* wf =
            adInfo.waterfallInfo ? &*adInfo.waterfallInfo : nullptr;
        // The seed joins the advert's fields with the local time, so the same advert loaded in
        // another second gives a different text.
        std::string text = adInfo.placement + fmt::format("{}", adInfo.revenue) +
                           adInfo.networkName + unitID + adInfo.adFormat +
                           adInfo.networkPlacement + adInfo.creativeIdentifier +
                           adInfo.revenuePrecision + adInfo.dspName + (wf ? wf->name : "") +
                           localDateTime();
        std::string uid = KSAPIHelpers::CreateUniqueId(text);
        send({EVENT_AD_LOADED, uid}, GetLoadedAdInfoParameter(&adInfo));
        sendWaterfall(EVENT_AD_LOADED, uid, wf);
    } catch (const std::exception& e) {
        engine::Log::error("[MAX EVENT LOADER]{}", e.what());
    }
}

// Takes the same path as a successful load, but under the error root and with the id seeded from
// the error's fields, as there is no advert to describe.
void KSMaxLoadEventSender::SendAdLoadFailedEvent(const std::string& unitID,
                                                 const platform::ads::MaxErrorInfo& errorInfo) {
    try {
        const platform::ads::MaxWaterfallInfo* wf =
            errorInfo.waterfallInfo ? &*errorInfo.waterfallInfo : nullptr;
        std::string text = unitID + std::to_string(errorInfo.code) + errorInfo.message +
                           errorInfo.adLoadFailureInfo +
                           std::to_string(errorInfo.mediatedNetworkErrorCode) +
                           errorInfo.mediatedNetworkErrorMessage + (wf ? wf->name : "") +
                           localDateTime();
        std::string uid = KSAPIHelpers::CreateUniqueId(text);
        send({EVENT_LOAD_ERROR, uid}, GetErrorInfoParameters(&errorInfo));
        sendWaterfall(EVENT_LOAD_ERROR, uid, wf);
    } catch (const std::exception& e) {
        engine::Log::error("[MAX EVENT LOADER]{}", e.what());
    }
}

// Every key is present even for a null argument, with JSON null as its value, so the event keeps
// one shape. Params is an ordered JSON type, so the keys stay in the order assigned here. The
// three builders below work the same way.
KSMaxLoadEventSender::Params KSMaxLoadEventSender::GetLoadedAdInfoParameter(
    const platform::ads::MaxAdInfo* a) {
    Params p = Params::object();
    p["placement"] = a ? Params(a->placement) : Params();
    p["revenue"] = a ? Params(a->revenue) : Params();
    p["networkName"] = a ? Params(a->networkName) : Params();
    p["adUnitId"] = a ? Params(a->adUnitIdentifier) : Params();
    p["adFormat"] = a ? Params(a->adFormat) : Params();
    p["networkPlacement"] = a ? Params(a->networkPlacement) : Params();
    p["creativeId"] = a ? Params(a->creativeIdentifier) : Params();
    p["precision"] = a ? Params(a->revenuePrecision) : Params();
    p["dspName"] = a ? Params(a->dspName) : Params();
    return p;
}

KSMaxLoadEventSender::Params KSMaxLoadEventSender::GetWaterfallInfoParameters(
    const platform::ads::MaxWaterfallInfo* w) {
    Params p = Params::object();
    p["name"] = w ? Params(w->name) : Params();
    p["testName"] = w ? Params(w->testName) : Params();
    p["latency"] = w ? Params(w->latencyMillis) : Params();
    return p;
}

KSMaxLoadEventSender::Params KSMaxLoadEventSender::GetNetworkResponseInfoParameters(
    const platform::ads::MaxNetworkResponse* r) {
    Params p = Params::object();
    p["name"] = r ? Params(r->mediatedNetwork.name) : Params();
    p["adapterVersion"] = r ? Params(r->mediatedNetwork.adapterVersion) : Params();
    p["sdkVersion"] = r ? Params(r->mediatedNetwork.sdkVersion) : Params();
    p["adapterClassName"] = r ? Params(r->mediatedNetwork.adapterClassName) : Params();
    // The load state is sent as the enum's number, so renumbering the enum would change what the
    // reports mean.
    p["adLoadState"] = r ? Params(static_cast<int>(r->adLoadState)) : Params();
    p["isBidding"] = r ? Params(r->isBidding) : Params();
    p["latency"] = r ? Params(r->latencyMillis) : Params();
    return p;
}

// Serves both the failed load itself and each network response's error; the latter may be null.
KSMaxLoadEventSender::Params KSMaxLoadEventSender::GetErrorInfoParameters(
    const platform::ads::MaxErrorInfo* e) {
    Params p = Params::object();
    p["code"] = e ? Params(e->code) : Params();
    p["message"] = e ? Params(e->message) : Params();
    p["adLoadFailureInfo"] = e ? Params(e->adLoadFailureInfo) : Params();
    p["mediatedNetworkErrorCode"] = e ? Params(e->mediatedNetworkErrorCode) : Params();
    p["mediatedNetworkErrorMessage"] = e ? Params(e->mediatedNetworkErrorMessage) : Params();
    return p;
}

}  // namespace Kestrio
