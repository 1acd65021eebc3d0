/*
 * Chooses the ad unit id for each format and reads the module's settings. The Default methods ask
 * for test mode on each call, so the choice is not fixed when Read runs.
 */
#include "kestrio/googleads/KSGoogleAdsSettings.h"

#include "kestrio/googleads/KSGoogleUMPSettings.h"

namespace Kestrio {

namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    // Whitespace alone gives an empty string. For " ab " the first kept index is 1 and the last 2,
    // so the length is 2 - 1 + 1 = 2.
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The network's published test units (Android and other platforms).
std::string pick(const std::string& field, const char* testUnit) {
    return KSGoogleUMPSettings::LoadResources().TestMode ? std::string(testUnit) : trim(field);
}

// The count is one past the highest value: 4 for BannerType gives the bounds 0 to 3. An absent key
// takes the fallback.
int enumIn(const engine::ContentReader& r, const char* key, int fallback, int count) {
    engine::ContentReader c = r.child(key);
    return c.present() ? c.between(0, count - 1) : fallback;
}

}  // namespace

std::string KSGoogleAdsSettings::DefaultInterstitialId() const {
    return pick(androidInterstitialAdUnitId, "ca-app-pub-3940256099942544/1033173712");
}
std::string KSGoogleAdsSettings::DefaultRewardedId() const {
    return pick(androidRewardedAdUnitId, "ca-app-pub-3940256099942544/5224354917");
}
std::string KSGoogleAdsSettings::DefaultBannerId() const {
    return pick(androidBannerAdUnitId, "ca-app-pub-3940256099942544/6300978111");
}
std::string KSGoogleAdsSettings::DefaultAppOpenId() const {
    return pick(androidAppOpenAdUnitId, "ca-app-pub-3940256099942544/3419835294");
}
std::string KSGoogleAdsSettings::DefaultMrecId() const {
    // The same test unit as the banner's, since an MREC also loads through a banner view.
    return pick(androidMrecAdUnitId, "ca-app-pub-3940256099942544/6300978111");
}

void KSGoogleAdsSettings::Read(const engine::ContentReader& r) {
    ReadUnitIds(r);
    BannerType = static_cast<Kestrio::BannerType>(enumIn(r, "BannerType", 0, 4));
    BannerPosition = static_cast<platform::ads::GoogleAdPosition>(enumIn(r, "BannerPosition", 1, 7));
    MrecPosition = static_cast<platform::ads::GoogleAdPosition>(enumIn(r, "MrecPosition", 6, 7));
}

}  // namespace Kestrio
