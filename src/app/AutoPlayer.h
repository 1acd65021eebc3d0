#pragma once
// The autoplay bot: plays normal levels from the stored progress through the screen alone. It
// starts where a player starts, on the main menu, and taps its play button; then for each level
// it taps the start overlay, sorts the board with the move planner by dragging pieces with one
// finger, taps on from the win panel (or restarts after a loss) and records every level it
// played. The challenge bot builds on the same steps.

#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/BoardPlaces.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class UiSystem;
}  // namespace engine
namespace game {
class PyramidGenerator;
}

namespace app {

class ScriptInput;

class AutoPlayer {
  public:
    // Exit status of a run that stopped early.
    static constexpr int kFailed = 3;
    // A level that shows no progress for this long (unscaled game time) stops the run.
    static constexpr double kStuckSeconds = 30;
    // Marks in the progress bar.
    static constexpr int kBarWidth = 20;

    struct Level {
        std::string level;  // the caption on the game screen
        int object = 0;     // index of the level object on show
        std::string kind;   // piece kind
        std::string type;   // board shape
        int depth = 0;
        int moves = 0;
        int budget = 0;
        int stars = 0;
        int diamonds = 0;  // collected in this level
        bool won = false;
    };
    // The full-screen adverts the bot watched to their close control and closed.
    struct Ads {
        int interstitial = 0;
        int rewarded = 0;
        int rewards = 0;  // rewarded adverts closed after their reward was reported
        int revives = 0;  // lost levels played on after a revive
        int appOpen = 0;
    };
    struct Result {
        int played = 0;
        int won = 0;
        int lost = 0;
        std::vector<Level> levels;
        int totalDiamond = 0;  // the stored balance at the end
        std::string failure;   // why the run stopped early; empty when it played every level
        Ads ads;
    };
    // Longest wait for an advert the bot asked for to come on screen; a network that has none
    // after all (a display failure) leaves the game as it was.
    static constexpr double kAdvertShowSeconds = 3;

    // progress: where the progress bar is drawn (null: nowhere).
    AutoPlayer(engine::Engine& engine, ScriptInput& input, std::ostream* progress);

    // Plays that many levels (wins and losses both count), from the menu's play button.
    Result play(int levels);

    // The one-line JSON summary of a run.
    static std::string summary(const Result& result);
    // "[#####...............] 5/20 Level 6", without a line end.
    static std::string progressBar(int done, int total, std::string_view caption);

  protected:
    // Why the run stops early.
    struct Stop {
        std::string why;
    };
    // The game replaced the level's scene before the level ended (it clears a store it cannot
    // use and starts afresh, for one): the bot follows it and plays the new board instead.
    struct Reloaded {};

    void step(int frames);
    void drawBar(int done, int total, std::string_view caption);
    // Ends the progress bar's line.
    void endBar();
    // Runs frames until ready() holds; a run of kStuckSeconds without progress stops the bot.
    // counts: whether getting there is progress (a board dealt again after a reload is not, so
    // a scene that reloads for ever still stops the bot).
    void waitFor(std::string_view what, const std::function<bool()>& ready, bool counts = true);
    // Stops the bot when nothing moved on for kStuckSeconds; what says what it was doing.
    void checkStuck(std::string_view what) const;
    void madeProgress();
    void tapWhenReady(std::string_view button, std::string_view what);
    engine::UiSystem& ui();
    // Lifts finger 0 if a stopped step left it down.
    void liftFinger();

    // Gets the main menu on show: loads it unless it already is (a splash on show is left for
    // it). False when this build has no menu.
    bool openMenu();
    // From the menu (or straight in, in a build without one) to a normal level on show.
    void enterNormalLevels();
    // Plays normal levels from the one on show until `levels` were played or, after a win,
    // leave() holds; then, when it did, goes home through the level's home button. The bar
    // shows barDone of barTotal; with barTotal 0 it counts these levels.
    void playNormalLevels(int levels, Result& r, const std::function<bool()>& leave, int barDone,
                          int barTotal);
    // The level on show from dealing to the end of play: the caption, the start overlay, the
    // board. True for a win; throws Reloaded when the scene is replaced before it ended.
    bool playBoard(int barDone, int barTotal, bool afterReload);
    // When a full-screen advert is up: waits for its close control (and, on a rewarded advert,
    // for the reward), taps it and waits until the advert is gone, counting it. Nothing otherwise.
    void meetAdverts();
    // Taps a control that asks for a rewarded advert (when one is ready and the control is on
    // show), and watches the advert; true when an advert came up.
    bool watchRewarded(std::string_view button);
    // The lost level on show, revived with a rewarded advert when one is ready; true when it
    // is played on.
    bool revive();
    // The summary's "ads" object.
    static nlohmann::ordered_json adsJson(const Ads& ads);
    Ads ads_;
    // Taps the level's home button and waits for the menu.
    void goHome();
    // Whether the scene with that build index is the active one.
    bool sceneShown(int buildIndex) const;
    // Waits for the main menu to be built and to have run its first frame.
    void waitForMenu();
    const std::string& caption() const { return caption_; }
    engine::Engine& engine() { return engine_; }
    ScriptInput& input() { return input_; }
    // Added to the bar's caption (what the run is doing besides the level).
    std::string barNote_;
    // Taps the start overlay unless the level already started (a press that landed while the
    // scene was reloading can start it).
    void startLevel(const engine::Ref<game::PyramidGenerator>& board);
    // Drags pieces until a panel opens; true for a win.
    bool solveBoard(const engine::Ref<game::PyramidGenerator>& board);
    Level record(bool won) const;

  private:
    // Plays the level on show, from dealing to the tap on from its panel, and records it;
    // throws Reloaded when the scene is replaced before the level ends. After a win for which
    // leave() holds it goes home instead: true then. barCounts: whether the level counts on the
    // bar once it ended.
    bool playLevel(bool afterReload, Result& r, const std::function<bool()>& leave, int barDone,
                   int barTotal, bool barCounts);

    engine::Engine& engine_;
    ScriptInput& input_;
    std::ostream* progress_;
    BoardPlaces places_;
    double lastProgress_ = 0;
    std::string caption_;
};

}  // namespace app
