#pragma once
// Sends a detailed diagnosis of every MAX advert load (the advert or the error, its waterfall and
// each mediated network's response) to the second analytics service, from the SDK's start until
// remote configuration is ready, and after that only when "SendMaxLoadingEvents" is 1.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrio/core/Singleton.h"
#include "platform/ads/MaxSdkSim.h"

namespace Kestrio {

class KSMaxLoadEventSender {
  public:
    static constexpr const char* RC_SEND_MAX_LOADING_EVENTS = "SendMaxLoadingEvents";
    static constexpr const char* EVENT_AD_LOADED = "MaxLoad";
    static constexpr const char* EVENT_LOAD_ERROR = "MaxLoadError";
    static constexpr const char* EVENT_WATERFALL_INFO = "Wf";
    static constexpr const char* EVENT_NETWORK_INFO = "Nw";
    static constexpr const char* EVENT_ERROR_INFO = "Er";
    using Params = nlohmann::ordered_json;

    // Listens to the current engine's SDK (once per SDK).
    void Initialize();
    void SendAdLoadedEvent(const std::string& unitID, const platform::ads::MaxAdInfo& adInfo);
    void SendAdLoadFailedEvent(const std::string& unitID,
                               const platform::ads::MaxErrorInfo& errorInfo);
    static Params GetLoadedAdInfoParameter(const platform::ads::MaxAdInfo* adInfo);
    static Params GetWaterfallInfoParameters(const platform::ads::MaxWaterfallInfo* waterfallInfo);
    static Params GetNetworkResponseInfoParameters(
        const platform::ads::MaxNetworkResponse* networkResponseInfo);
    static Params GetErrorInfoParameters(const platform::ads::MaxErrorInfo* errorInfo);
    void StopSendingEvents();
    bool IsSending() const { return !handles_.empty(); }

  private:
    void sendWaterfall(const char* root, const std::string& uid,
                       const platform::ads::MaxWaterfallInfo* waterfall);

    struct Handle {
        platform::ads::AdFormat format;
        bool loaded;
        int id;
    };
    std::vector<Handle> handles_;
    uint64_t sdkSerial_ = 0;
};

}  // namespace Kestrio
