/*
 * Counts restart and home uses on a single object that outlives scene loads, and picks at most one
 * advert per call.
 */
#include "game/screen/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "kestrio/mediation/KSMediation.h"

namespace game {

void AdManager::onCreate() {
    if (!instance) {
        instance = this;
        if (!transform().parent()) {
            engine::Engine::get().keepAcrossLoads(&gameObject());
        }
    } else if (instance.get() != this) {
        // A newly loaded scene may bring its own copy; the first one keeps the counts and the copy
        // goes.
        engine::Engine::get().destroy(&gameObject());
    }
}

AdManager& AdManager::get() {
    if (!instance) {
        engine::GameObject* obj = engine::Engine::get().createObject("AdManager");
        obj->addComponent<AdManager>();
    }
    return *instance;
}

void AdManager::Pace(int32_t remoteInterCounter, int32_t remoteRewardedCounter) {
    if (engine::PrefStore::current().getInt("currentLevelText", 0) >= 3) {
        InterCounter = engine::Saturating::increment(InterCounter);
        RewardedCounter = engine::Saturating::increment(RewardedCounter);
    }
    // Tested first, so a tie shows only the rewarded advert. From 0 with limits 2 and 5, the
    // second counted call shows an interstitial and the fifth the rewarded one, which sets both
    // counts back to 0.
    if (RewardedCounter == remoteRewardedCounter) {
        Kestrio::KSMediation::ShowRewarded([](bool) {}, "CounterRewarded");
        RewardedCounter = 0;
        InterCounter = 0;
    } else if (InterCounter == remoteInterCounter) {
        Kestrio::KSMediation::ShowInterstitial("RestartIntersitial", nullptr);
        if (remoteRewardedCounter == remoteInterCounter) {
            InterCounter = 0;
        }
    }
}

}  // namespace game
