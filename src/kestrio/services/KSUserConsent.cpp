/*
 * Runs the consent flow once per Reset(), setting the completed flag before OnComplete is raised
 * so that subscribers asking IsCompleted() see true.
 */
#include "kestrio/services/KSUserConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Kestrio {

namespace {

bool g_started = false;
bool g_completed = false;

}  // namespace

KSEvent<>& KSUserConsent::OnComplete() {
    static KSEvent<> e;
    return e;
}

void KSUserConsent::Start() {
    if (g_started) {
        return;
    }
    g_started = true;
    auto complete = [] {
        g_completed = true;
        engine::Log::info("[KSUserConsent] Consent flow complete.");
        OnComplete()();
    };
    if (engine::Engine::exists()) {
        engine::Engine::get().post(complete);
    } else {
        // Without an engine there is no loop to post to, so subscribers are called inside Start()
        // and must be attached beforehand.
        complete();
    }
}

bool KSUserConsent::IsCompleted() {
    return g_completed;
}

bool KSUserConsent::HasFullConsent() {
    return g_completed;
}

void KSUserConsent::Reset() {
    g_started = false;
    g_completed = false;
    OnComplete().clear();
}

}  // namespace Kestrio
