#include "kestrio/services/KestrioSDK.h"

#include "engine/prefs/PrefStore.h"
#include "kestrio/core/KSMain.h"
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
