/*
 * Fills, copies, clears and prints advert records. Placement is the one field with a rule: it is
 * written through SetPlacement() or set to the default directly, so these methods never leave it
 * empty.
 */
#include "kestrio/mediation/KSAdInfo.h"

#include <fmt/format.h>

#include <utility>

namespace Kestrio {

KSAdInfo::KSAdInfo(std::string adUnitIdentifier, std::string adFormat, std::string networkName,
                   std::string networkPlacement, const std::string& placement,
                   std::string creativeIdentifier, double revenue, std::string revenuePrecision)
    : AdUnitIdentifier(std::move(adUnitIdentifier)),
      AdFormat(std::move(adFormat)),
      NetworkName(std::move(networkName)),
      NetworkPlacement(std::move(networkPlacement)),
      CreativeIdentifier(std::move(creativeIdentifier)),
      Revenue(revenue),
      RevenuePrecision(std::move(revenuePrecision)) {
    // Set in the body, not in the initializer list, so that an empty argument becomes "default"
    // here too.
    SetPlacement(placement);
}

void KSAdInfo::SetPlacement(const std::string& placement) {
    // Both branches become a new std::string before the assignment, so the argument may be the
    // record's own Placement().
    _defaultPlacement = placement.empty() ? kDefaultPlacement : placement;
}

// Leaves the same state as a default-constructed record. With its id empty, a unit that has an id
// no longer takes the record as its own.
void KSAdInfo::Reset() {
    AdUnitIdentifier.clear();
    AdFormat.clear();
    NetworkName.clear();
    NetworkPlacement.clear();
    CreativeIdentifier.clear();
    RevenuePrecision.clear();
    Revenue = 0;
    _defaultPlacement = kDefaultPlacement;
}

// Copies the placement as well, so a caller that wants another one calls SetPlacement()
// afterwards, as KSMediationAdAbstract::Show() does.
void KSAdInfo::Set(const KSAdInfo& other) {
    AdUnitIdentifier = other.AdUnitIdentifier;
    AdFormat = other.AdFormat;
    NetworkName = other.NetworkName;
    NetworkPlacement = other.NetworkPlacement;
    CreativeIdentifier = other.CreativeIdentifier;
    Revenue = other.Revenue;
    RevenuePrecision = other.RevenuePrecision;
    SetPlacement(other.Placement());
}

std::string KSAdInfo::ToString() const {
    // The revenue as the shortest text that reads back to the same value, in every locale.
    return fmt::format(
        "[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, networkPlacement: {}, "
        "creativeIdentifier: {}, placement: {}, revenue: {}, revenuePrecision: {}]",
        AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, CreativeIdentifier, Placement(),
        Revenue, RevenuePrecision);
}

}  // namespace Kestrio
