#pragma once
// The challenge bot: plays the challenge levels of the map through the screen alone, as a player
// does. From the menu it opens the challenge tab, buys the level on offer (with diamonds when the
// balance covers it, else with a rewarded advert when one is ready, else it first earns the
// diamonds on normal levels from the home tab), drags the map until the level's button is in
// view, taps it, plays the timed level with the same planner and drags as the normal bot, and
// goes home through the level's home button. With nothing on offer it replays the first unlocked
// level not yet completed, else the first completed one; a lost play is played again.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"

namespace game {
class MainMenuGroundManager;
}

namespace app {

class ChallengeAutoPlayer : private AutoPlayer {
  public:
    using AutoPlayer::Ads;
    using AutoPlayer::kFailed;
    // Drags the map may take to bring one level's button into view.
    static constexpr int kMaxScrollDrags = 12;

    struct Play {
        int challenge = 0;  // the level's 1-based map number
        std::string level;  // the caption on the game screen
        std::string paid;   // "diamonds" or "advert" when this play followed a purchase
        int stars = 0;
        int secondsLeft = 0;  // on the level's countdown when it ended
        bool won = false;
    };
    struct Result {
        int played = 0;
        int won = 0;
        int lost = 0;
        std::vector<Play> plays;
        int normalLevels = 0;  // normal levels played to earn diamonds
        int totalDiamond = 0;  // the stored balance at the end
        // Map numbers of the unlocked levels at the end, in map order.
        std::vector<int> unlocked;
        std::string failure;  // why the run stopped early; empty when it played every level
        Ads ads;
    };

    // progress: where the progress bar is drawn (null: nowhere).
    ChallengeAutoPlayer(engine::Engine& engine, ScriptInput& input, std::ostream* progress);

    // Plays that many challenge levels (wins and losses both count).
    Result play(int challenges);

    // The one-line JSON summary of a run.
    static std::string summary(const Result& result);

  private:
    // The menu's challenge map; stops the run when there is none.
    game::MainMenuGroundManager& map();
    // The map's choice of the next level to play (0-based map index), buying it first when it
    // is the one on offer; -1 with no level to play.
    int choose(std::string& paid, int done, int total);
    // Buys level k (0-based) from its purchase control; false when neither the balance nor an
    // advert can pay (nothing is tapped then).
    bool buy(int k, std::string& paid);
    // Plays normal levels from the home tab until the balance reaches price, then comes home.
    void earn(int price, int done, int total);
    // Drags the map until level k's button lies in the uncovered middle of the screen.
    void bringIntoView(int k);
    // One drag of the map by dy screen pixels (up is positive); false when it did not move.
    bool dragMap(float dy);
    void openChallengeTab();
    // Plays the challenge level on show and comes home; the play is recorded.
    void playChallenge(int k, const std::string& paid, int done, int total);

    Result r_;
    // The level to play again after a loss (0-based), or -1.
    int retry_ = -1;
};

}  // namespace app
