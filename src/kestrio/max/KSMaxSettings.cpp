/*
 * Fills the settings from a content reader: the SDK key, the default unit ids through ReadUnitIds,
 * then the list of additional units. An unknown ad type or platform is reported through the
 * reader's fail.
 */
#include "kestrio/max/KSMaxSettings.h"

namespace Kestrio {

namespace {

// Compares with each ToString name exactly, so "banner" does not match "Banner". Nothing is
// returned after fail, so the function relies on fail not returning.
KSAdType adTypeNamed(const engine::ContentReader& r) {
    std::string name = r.as<std::string>();
    for (KSAdType t : {KSAdType::Interstitial, KSAdType::Rewarded, KSAdType::Banner,
                       KSAdType::MREC, KSAdType::AppOpen}) {
        if (name == ToString(t)) {
            return t;
        }
    }
    r.fail("one of Interstitial, Rewarded, Banner, MREC, AppOpen");
}

}  // namespace

void KSMaxSettings::Read(const engine::ContentReader& r) {
    maxSdkKey = r.get<std::string>("maxSdkKey", "");
    ReadUnitIds(r);
    engine::ContentReader extra = r.child("AdditionalUnitIds");
    // present() is tested before size(), so a missing list adds no units.
    for (size_t i = 0; extra.present() && i < extra.size(); ++i) {
        engine::ContentReader e = extra.at(i);
        KSAdUnit unit;
        unit.unitId = e.get<std::string>("unitId", "");
        unit.adType = adTypeNamed(e.child("adType"));
        std::string platform = e.get<std::string>("platform", "Android");
        // A missing platform counts as Android. The spelling must be exact: "iOS" fails.
        if (platform != "Android" && platform != "IOS") {
            e.child("platform").fail("Android or IOS");
        }
        unit.platform = platform == "IOS" ? KSPlatform::IOS : KSPlatform::Android;
        AdditionalUnitIds.push_back(std::move(unit));
    }
}

}  // namespace Kestrio
