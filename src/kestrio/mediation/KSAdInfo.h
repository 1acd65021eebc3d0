/*
 * Holds one advert's ids, network, revenue and placement as plain values. A unit keeps two such
 * records: TriggerLoadedEvent() fills the loaded one, and Show() copies it into the showing one.
 */
#pragma once
// The record of one loaded or shown advert.

#include <string>

namespace Kestrio {

class KSAdInfo {
  public:
    static constexpr const char* kDefaultPlacement = "default";

    // The unit's triggers compare this with the unit's own id and drop a notice whose record
    // differs.
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string CreativeIdentifier;
    double Revenue = 0;
    std::string RevenuePrecision;

    KSAdInfo() = default;
    KSAdInfo(std::string adUnitIdentifier, std::string adFormat, std::string networkName,
             std::string networkPlacement, const std::string& placement,
             std::string creativeIdentifier, double revenue, std::string revenuePrecision);

    // An empty placement reads and stores as "default".
    const std::string& Placement() const { return _defaultPlacement; }
    void SetPlacement(const std::string& placement);

    void Reset();
    void Set(const KSAdInfo& other);
    std::string ToString() const;

  private:
    std::string _defaultPlacement = kDefaultPlacement;
};

}  // namespace Kestrio
