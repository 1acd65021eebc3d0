#include "kestrio/services/KestrioSDK.h"

#include "engine/prefs/PrefStore.h"
#include "kestrio/core/KSMain.h"
#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/services/KSUserConsent.h"

namespace Kestrio {

namespace {

bool g_started = false;
bool g_first = false;

}  // namespace

void KestrioSDK::Start() {
    if (g_started) {
        return;
    }
    g_started = true;
    engine::PrefStore& store = engine::PrefStore::current();
    g_first = store.getInt(kFirstConnectionKey, 0) == 0;
    if (g_first) {
        store.setInt(kFirstConnectionKey, 1);
    }
    KSMain::Instance();
    // The network modules register with the manager before its first frame starts them, and
    // listen for the consent flow before it completes.
    KSMediationManager::Instance();
    KSMax::Instance();
    KSGoogleAds::Instance();
    KSUserConsent::Start();
}

bool KestrioSDK::IsFirstConnection() {
    return g_first;
}

void KestrioSDK::Reset() {
    g_started = false;
    g_first = false;
}

}  // namespace Kestrio
