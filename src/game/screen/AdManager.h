#pragma once
// The advert pacing counters of restart and home: one object for the whole run, kept across
// scene loads; the counters are never stored.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AdManager : public engine::ComponentOf<AdManager> {
  public:
    static inline engine::Ref<AdManager> instance;

    int32_t InterCounter = 0;
    int32_t RewardedCounter = 0;

    // The running instance, made (and kept across loads) if no scene has one yet.
    static AdManager& get();

    // Counts one restart or home use and shows the paced advert when a limit is reached.
    void Pace(int32_t remoteInterCounter, int32_t remoteRewardedCounter);

  protected:
    void onCreate() override;
};

}  // namespace game
