/*
 * Loads a set of advert unit ids from content, under keys spelled like the fields themselves.
 */
#pragma once
// The ten unit-id fields (iOS and Android, five kinds) both network modules' settings carry.

#include <string>
#include <utility>

#include "engine/resources/ContentReader.h"

namespace Kestrio {

struct KSAdUnitIds {
    // An empty id means no unit: KSMediationAdAbstract::Initialize() returns null for it.
    std::string iOSInterstitialAdUnitId, iOSRewardedAdUnitId, iOSBannerAdUnitId,
        iOSAppOpenAdUnitId, iOSMrecAdUnitId;
    std::string androidInterstitialAdUnitId, androidRewardedAdUnitId, androidBannerAdUnitId,
        androidAppOpenAdUnitId, androidMrecAdUnitId;

    // Fields left out stay empty.
    void ReadUnitIds(const engine::ContentReader& r) {
        // Each key is paired with a pointer to its field, so the loop writes into this struct
        // although the pair itself is a copy. The first entry names std::pair to give the list its
        // element type, and the braced entries follow it. A key left out overwrites an earlier
        // value with the empty string.
        for (auto [key, field] : {std::pair{"iOSInterstitialAdUnitId", &iOSInterstitialAdUnitId},
                                  {"iOSRewardedAdUnitId", &iOSRewardedAdUnitId},
                                  {"iOSBannerAdUnitId", &iOSBannerAdUnitId},
                                  {"iOSAppOpenAdUnitId", &iOSAppOpenAdUnitId},
                                  {"iOSMrecAdUnitId", &iOSMrecAdUnitId},
                                  {"androidInterstitialAdUnitId", &androidInterstitialAdUnitId},
                                  {"androidRewardedAdUnitId", &androidRewardedAdUnitId},
                                  {"androidBannerAdUnitId", &androidBannerAdUnitId},
                                  {"androidAppOpenAdUnitId", &androidAppOpenAdUnitId},
                                  {"androidMrecAdUnitId", &androidMrecAdUnitId}}) {
            *field = r.get<std::string>(key, "");
        }
    }
};

}  // namespace Kestrio
