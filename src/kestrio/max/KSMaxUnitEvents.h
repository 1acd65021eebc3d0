#pragma once
// The MAX SDK's notifications are global per format: each unit listens to its format's and
// passes on only those for its own unit id.

#include <string>

#include "kestrio/max/KSMax.h"
#include "platform/ads/MaxSdkSim.h"

namespace Kestrio {

struct KSMaxUnitEvents {
    // Loaded, clicked, revenue paid and load failed: every kind listens to these.
    template <class U>
    static void Common(U* unit, platform::ads::MaxFormatEvents& ev) {
        ev.loaded.add([unit](const std::string& id, const platform::ads::MaxAdInfo& info) {
            if (id == unit->AdUnitId()) {
                unit->TriggerLoadedEvent(KSMax::ToKSAdInfo(info));
            }
        });
        ev.clicked.add([unit](const std::string& id, const platform::ads::MaxAdInfo&) {
            if (id == unit->AdUnitId()) {
                unit->TriggerClickedEvent();
            }
        });
        ev.revenuePaid.add([unit](const std::string& id, const platform::ads::MaxAdInfo& info) {
            if (id == unit->AdUnitId()) {
                unit->TriggerImpressionEvent(KSMax::ToKSAdInfo(info));
            }
        });
        ev.loadFailed.add([unit](const std::string& id, const platform::ads::MaxErrorInfo&) {
            if (id == unit->AdUnitId()) {
                unit->TriggerLoadFailedEvent();
            }
        });
    }
    // Displayed, hidden and display failed: the full-screen kinds.
    template <class U>
    static void Fullscreen(U* unit, platform::ads::MaxFormatEvents& ev) {
        Common(unit, ev);
        ev.displayed.add([unit](const std::string& id, const platform::ads::MaxAdInfo& info) {
            if (id == unit->AdUnitId()) {
                unit->TriggerDisplayedEvent(KSMax::ToKSAdInfo(info));
            }
        });
        ev.hidden.add([unit](const std::string& id, const platform::ads::MaxAdInfo&) {
            if (id == unit->AdUnitId()) {
                unit->TriggerClosedEvent();
            }
        });
        ev.displayFailed.add([unit](const std::string& id, const platform::ads::MaxErrorInfo& e,
                                    const platform::ads::MaxAdInfo&) {
            if (id == unit->AdUnitId()) {
                unit->TriggerDisplayFailedEvent();
                unit->OnDisplayFailed(e);
            }
        });
    }
};

}  // namespace Kestrio
