#pragma once
// What both simulated ad networks share: their profile, their own random generator (never the
// engine's shared one, so adverts do not change board shuffles), notifications delivered at the
// delayed-routine step of a later frame, and the full-screen advert they put on the AdStage and
// run until the player closes it.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Routine.h"
#include "platform/ads/AdProfile.h"
#include "platform/ads/AdStage.h"

namespace platform::ads {

class SimNetwork {
  public:
    // What a full-screen advert reports while it runs.
    struct Presentation {
        std::function<void()> opened;
        std::function<void()> rewarded;  // rewarded adverts, once the watch time is reached
        std::function<void()> closed;
    };

    // networkKey: AdProfile::kMaxKey or kGoogleKey.
    explicit SimNetwork(std::string networkKey);
    ~SimNetwork();
    SimNetwork(const SimNetwork&) = delete;
    SimNetwork& operator=(const SimNetwork&) = delete;

    const NetworkProfile& profile() const;
    const FormatProfile& format(AdFormat f) const { return profile().format(f); }
    const std::string& displayName() const { return profile().displayName; }

    // Seconds a load of this kind takes, drawn from the profile's range.
    double loadLatency(AdFormat f);
    // Whether a load fills; never while the internet is unreachable (--offline).
    bool fills(AdFormat f);
    bool displayFails(AdFormat f);
    // A whole number from 0 to below n.
    int pick(int n);
    static bool online();

    // Runs fn at the delayed-routine step once this many seconds of unscaled time have passed
    // (at the earliest in the next frame), the way an SDK hands its notifications to the game
    // thread.
    void after(double seconds, std::function<void()> fn);

    // Puts a full-screen advert on the shared stage: opened at the next delayed-routine step,
    // then each frame its clock advances on unscaled time, the reward is reported once the watch
    // time is reached (advert still up), and it closes when the player's close request comes.
    // False, with nothing shown, when another full-screen advert is up.
    bool present(AdFormat f, const std::string& placement, Presentation p);
    bool presenting() const { return presenting_; }

    // Banner and MREC views on the stage, owned by whichever network showed them last.
    void setView(AdFormat f, bool visible, ViewPosition position);

  private:
    engine::Routine run();
    AdView& view(AdFormat f);

    std::string key_;
    std::mt19937 rng_;
    bool presenting_ = false;
    Presentation current_;
};

}  // namespace platform::ads
