/*
 * Plays normal levels through the same buttons and drags a person would use, advancing the engine
 * frame by frame, and totals the results. Control runs from play() through the menu into a loop of
 * levels; each one is dealt, started, sorted move by move, recorded and left by a tap that reloads
 * the scene. Waiting goes through step() and is bounded by a shared time of last progress, so a
 * stall ends the run with a reason. Stop ends the run and keeps the results so far, while Reloaded
 * means the board vanished in mid-level and the level is played again.
 */
#include "app/AutoPlayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <ostream>

#include "app/BoardPlaces.h"
#include "app/BoardSolver.h"
#include "app/ButtonTap.h"
#include "app/PieceDrag.h"
#include "app/ScriptInput.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/board/PenSlot.h"
#include "game/board/PuzzleType.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "game/screen/UIManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdStage.h"
#include "scenes/SceneCatalog.h"

namespace app {

namespace {

using game::PenSlot;
using game::PyramidGenerator;

// Looks the manager up afresh on each call, so it keeps working across scene reloads. A missing
// manager or panel counts as not open.
bool panelOpen(engine::Ref<engine::GameObject> game::UIManager::*panel) {
    game::UIManager* ui = game::UIManager::Instance.get();
    return ui && (ui->*panel) && (ui->*panel)->activeInHierarchy();
}

// The drag's name for place i of BoardPlaces::of().
std::string placeName(size_t i, size_t count) {
    // The last place is the holding slot and goes by name, the others by index: with 7 places, 0
    // gives "0" and 6 gives "hold".
    return i + 1 == count ? std::string("hold") : std::to_string(i);
}

// The planner's view of the board: colours become indexes of the board's distinct slot colours.
// Empty with the reason when a slot is gone or a piece has a colour no slot wants.
std::optional<std::vector<BoardSolver::Place>> model(const std::vector<PenSlot*>& slots,
                                                     std::string& why) {
    // Slots wanting red, blue, red plus the holding slot give colours {red, blue} and wants 0, 1,
    // 0; a blue piece lying in the holding slot then becomes piece 1 of place 3.
    std::vector<engine::Color> colours;
    auto index = [&colours](const engine::Color& c) {
        for (size_t i = 0; i < colours.size(); ++i) {
            if (PenSlot::sameColor(colours[i], c)) {
                return static_cast<int>(i);
            }
        }
        // Not seen yet: the first pass adds the colour, the second reports the piece as
        // unplaceable.
        return -1;
    };
    std::vector<BoardSolver::Place> out;
    for (size_t i = 0; i < slots.size(); ++i) {
        PenSlot* s = slots[i];
        if (!s) {
            why = i + 1 == slots.size() ? "the board has no holding slot"
                                        : "slot " + std::to_string(i) + " is gone";
            return std::nullopt;
        }
        BoardSolver::Place p;
        // The last entry is the holding slot. It wants no colour, so its want keeps the default.
        if (i + 1 < slots.size()) {
            p.want = index(s->color);
            if (p.want < 0) {
                colours.push_back(s->color);
                p.want = static_cast<int>(colours.size()) - 1;
            }
        }
        out.push_back(p);
    }
    // A second pass, because a piece may match the colour of a slot that comes after the one it
    // lies in; all wants must be known first.
    for (size_t i = 0; i < slots.size(); ++i) {
        PenSlot* s = slots[i];
        // A slot marked as filled but without a piece is treated as empty.
        if (s->isEmpty || !s->innerDraggable) {
            continue;
        }
        int c = index(s->innerDraggable->penColor);
        if (c < 0) {
            why = "the piece in " + placeName(i, slots.size()) + " has a colour no slot wants";
            return std::nullopt;
        }
        out[i].piece = c;
    }
    return out;
}

// Which piece lies where, to tell whether a drag changed the board.
std::vector<const void*> layout(const std::vector<PenSlot*>& slots) {
    std::vector<const void*> out;
    out.reserve(slots.size());
    for (PenSlot* s : slots) {
        // Addresses serve for comparison only. Swapping two pieces of one colour therefore still
        // counts as a change.
        out.push_back(s && !s->isEmpty ? s->innerDraggable.get() : nullptr);
    }
    return out;
}

}  // namespace

// The progress stream may be null, in which case no bar is drawn.
AutoPlayer::AutoPlayer(engine::Engine& engine, ScriptInput& input, std::ostream* progress)
    : engine_(engine), input_(input), progress_(progress) {}

// The filled share is rounded down and clamped, so a count past the total still fits the bar.
// Three of four fills three quarters of kBarWidth. A total of zero or less gives a full bar and
// avoids the division.
std::string AutoPlayer::progressBar(int done, int total, std::string_view caption) {
    int marks = total > 0 ? std::clamp(done * kBarWidth / total, 0, kBarWidth) : kBarWidth;
    std::string bar = "[" + std::string(static_cast<size_t>(marks), '#') +
                      std::string(static_cast<size_t>(kBarWidth - marks), '.') + "] " +
                      std::to_string(done) + "/" + std::to_string(total);
    if (!caption.empty()) {
        bar += " " + std::string(caption);
    }
    return bar;
}

// The ordered JSON type keeps the keys in the order written here. The failure text is not part of
// the output.
std::string AutoPlayer::summary(const Result& r) {
    using Json = nlohmann::ordered_json;
    Json levels = Json::array();
    for (const Level& l : r.levels) {
        levels.push_back(Json{{"level", l.level},
                              {"object", l.object},
                              {"kind", l.kind},
                              {"type", l.type},
                              {"depth", l.depth},
                              {"moves", l.moves},
                              {"budget", l.budget},
                              {"stars", l.stars},
                              {"diamonds", l.diamonds}});
    }
    Json out{{"played", r.played},
             {"won", r.won},
             {"lost", r.lost},
             {"levels", std::move(levels)},
             {"totalDiamond", r.totalDiamond},
             {"ads", adsJson(r.ads)}};
    // An indent of -1 keeps everything on one line, and the replace handler substitutes invalid
    // UTF-8 in a caption instead of throwing.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

nlohmann::ordered_json AutoPlayer::adsJson(const Ads& ads) {
    return nlohmann::ordered_json{{"interstitial", ads.interstitial},
                                  {"rewarded", ads.rewarded},
                                  {"rewards", ads.rewards},
                                  {"revives", ads.revives},
                                  {"appOpen", ads.appOpen}};
}

// The carriage return goes back to the start of the line so each call overwrites the last;
// endBar() finally moves off it.
void AutoPlayer::drawBar(int done, int total, std::string_view caption) {
    if (!progress_) {
        return;
    }
    // Padded, so a shorter line covers all of the one it redraws.
    std::string line = progressBar(done, total, std::string(caption) + barNote_);
    *progress_ << '\r' << line << std::string(line.size() < 40 ? 40 - line.size() : 0, ' ')
               << std::flush;
}

void AutoPlayer::endBar() {
    if (progress_) {
        *progress_ << '\n' << std::flush;
    }
}

// Asks about quitting before every frame, so closing the game ends the run from inside any wait,
// tap or drag that steps through here.
void AutoPlayer::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (engine::Application::quitRequested() || engine_.backend().quitRequested()) {
            throw Stop{"the game was closed before the bot finished"};
        }
        engine_.frame();
    }
}

// Measures from the last madeProgress(), not from the start of the current wait, so several short
// waits without progress between them add up to one limit.
void AutoPlayer::checkStuck(std::string_view what) const {
    if (engine_.timeState().unscaledElapsed - lastProgress_ > kStuckSeconds) {
        throw Stop{(caption_.empty() ? std::string("the level") : caption_) +
                   " made no progress for " + std::to_string(static_cast<int>(kStuckSeconds)) +
                   " s while " + std::string(what)};
    }
}

void AutoPlayer::madeProgress() {
    lastProgress_ = engine_.timeState().unscaledElapsed;
}

// Adverts are dealt with first because one may cover what the condition needs. The condition is
// tested before the time limit, so one that comes true late still succeeds. With counts false the
// clock keeps its old start, and a wait that follows a reload earns no fresh allowance by itself.
void AutoPlayer::waitFor(std::string_view what, const std::function<bool()>& ready, bool counts) {
    while (true) {
        meetAdverts();
        if (ready()) {
            break;
        }
        checkStuck(what);
        step(1);
    }
    if (counts) {
        madeProgress();
    }
}

engine::UiSystem& AutoPlayer::ui() {
    return engine_.module<engine::UiSystem>();
}

// Does nothing when no finger is down, so it can be called after any interruption.
void AutoPlayer::liftFinger() {
    if (input_.fingerDown()) {
        input_.ended(input_.fingerPosition());
    }
}

void AutoPlayer::tapWhenReady(std::string_view button, std::string_view what) {
    std::string why;
    auto stepper = [this](int n) { step(n); };
    try {
        // The condition is itself the tap: each pass tries it once, and the wait ends when a try
        // succeeds.
        waitFor(what, [&] { return ButtonTap::perform(ui(), input_, button, stepper, why); });
    } catch (Stop& s) {
        // Adds the reason of the last failed try, then rethrows the same object, so the longer
        // text reaches play().
        s.why += " (" + why + ")";
        throw;
    }
}

// Ends either by a successful tap or because the game has already left NotStarted. Only Stop is
// caught here; Reloaded passes on to playNormalLevels().
void AutoPlayer::startLevel(const engine::Ref<PyramidGenerator>& board) {
    std::string why;
    auto stepper = [this](int n) { step(n); };
    auto started = [] {
        game::GameManager* gm = game::GameManager::Instance.get();
        return gm && gm->_gameState != game::GameState::NotStarted;
    };
    try {
        waitFor("waiting to tap the start overlay", [&] {
            // The reference turns false once the board is destroyed, which means a reload has
            // taken the level away.
            if (!board) {
                throw Reloaded{};
            }
            return started() || ButtonTap::perform(ui(), input_, "StartButton", stepper, why);
        });
    } catch (Stop& s) {
        s.why += " (" + why + ")";
        throw;
    }
}

// Returns true for a win and false for a loss, judged by which panel is open. Each pass reads the
// board again and carries out just the next planned move, so a drag that failed or landed
// elsewhere is simply planned around.
bool AutoPlayer::solveBoard(const engine::Ref<PyramidGenerator>& board) {
    auto stepper = [this](int n) { step(n); };
    std::string why;
    BoardSolver::Planner planner;
    while (true) {
        if (!board) {
            throw Reloaded{};
        }
        if (panelOpen(&game::UIManager::winPanel)) {
            return true;
        }
        if (panelOpen(&game::UIManager::losePanel)) {
            return false;
        }
        meetAdverts();
        checkStuck(why.empty() ? "sorting the board" : "sorting the board (" + why + ")");
        // The planner's view declared below hides the parameter's name for the rest of the pass;
        // this copy still tells whether the board exists after the drag.
        engine::Ref<PyramidGenerator> gen = board;
        // A piece still gliding into its slot may stand in the way of the next press.
        if (places_.anyPieceMoving(*gen)) {
            step(1);
            continue;
        }
        // Kept as it is now through the drag below: nothing asks for the places meanwhile.
        const std::vector<PenSlot*>& slots = places_.of(*gen);
        std::optional<std::vector<BoardSolver::Place>> board = model(slots, why);
        if (!board) {
            throw Stop{caption_ + ": " + why};
        }
        const std::optional<BoardSolver::Move> next = planner.next(*board);
        if (!next) {
            // No move is left: either the colours cannot be matched to the slots, which no waiting
            // would cure, or the board is done and only the win panel is awaited.
            if (!BoardSolver::solved(*board)) {
                throw Stop{caption_ + ": the board cannot be sorted (its colours do not add up)"};
            }
            // No progress is noted here, so a win panel that never opens runs into the stuck limit
            // with this text as the reason.
            why = "the board is sorted but the level did not end";
            step(1);
            continue;
        }
        std::vector<const void*> before = layout(slots);
        const BoardSolver::Move& m = *next;
        // The order of the tests matters. The drag runs frames in which the scene may go, so the
        // board is checked before its slots are read again. If it has gone, the next pass throws
        // Reloaded.
        if (PieceDrag::perform(input_, placeName(static_cast<size_t>(m.from), slots.size()),
                               placeName(static_cast<size_t>(m.to), slots.size()), stepper, why) &&
            gen && layout(slots) != before) {
            // Only a changed board counts as progress, so drags that keep failing end in a Stop
            // carrying the last reason.
            madeProgress();
            why.clear();
        } else {
            if (why.empty()) {
                why = "a drag left the board as it was";
            }
            step(1);
        }
    }
}

// Waits until the advert may be closed, taps its close control, waits for it to go and counts it
// by format. It calls step() directly, not waitFor(), which would call back into this method.
void AutoPlayer::meetAdverts() {
    using platform::ads::AdFormat;
    const platform::ads::AdStage& stage = platform::ads::AdStage::instance();
    if (!stage.showing()) {
        return;
    }
    // The advert gets the full time limit of its own, whatever the level had already used up.
    madeProgress();
    // A player closes a rewarded advert only once it has paid.
    auto closeable = [&stage] {
        // Asked again on each call, because the advert may be gone after any frame. No advert at
        // all also ends the wait.
        const platform::ads::FullscreenAd* ad = stage.showing();
        return !ad || (ad->closeable() && (ad->format != AdFormat::Rewarded || ad->rewardReported));
    };
    while (!closeable()) {
        checkStuck("waiting for the advert's close control");
        step(1);
    }
    const platform::ads::FullscreenAd* ad = stage.showing();
    if (!ad) {
        return;  // the network took it down itself
    }
    // Copied before the tap, as the advert may no longer exist once it is closed.
    AdFormat format = ad->format;
    bool rewarded = ad->rewardReported;
    std::string why;
    auto stepper = [this](int n) { step(n); };
    while (
        stage.showing() &&
        !ButtonTap::perform(ui(), input_, platform::ads::AdOverlay::kCloseButton, stepper, why)) {
        checkStuck("waiting to close the advert (" + why + ")");
        step(1);
    }
    // The tap does not have to take the advert down at once, and the caller goes on to use
    // controls beneath it.
    while (stage.showing()) {
        checkStuck("waiting for the closed advert to go");
        step(1);
    }
    switch (format) {
        case AdFormat::Interstitial:
            ++ads_.interstitial;
            break;
        case AdFormat::Rewarded:
            ++ads_.rewarded;
            ads_.rewards += rewarded ? 1 : 0;
            break;
        case AdFormat::AppOpen:
            ++ads_.appOpen;
            break;
        default:
            break;
    }
    engine::Log::info("Autoplay: closed {} advert", platform::ads::ToString(format));
    madeProgress();
}

// An optional extra, so a missing offer, a failed tap or an advert that does not come returns
// false instead of ending the run. The tap is tried once. True means an advert came up and has
// gone again.
bool AutoPlayer::watchRewarded(std::string_view button) {
    if (!Kestrio::KSMediation::IsRewardedReady() || !ui().findControl(button)) {
        return false;
    }
    std::string why;
    if (!ButtonTap::perform(
            ui(), input_, button, [this](int n) { step(n); }, why)) {
        engine::Log::info("Autoplay: {} could not be tapped ({})", button, why);
        return false;
    }
    const platform::ads::AdStage& stage = platform::ads::AdStage::instance();
    // A deadline of its own, shorter in consequence than a failure: when it passes, the bot goes
    // on without the advert.
    double until = engine_.timeState().unscaledElapsed + kAdvertShowSeconds;
    while (!stage.showing() && engine_.timeState().unscaledElapsed < until) {
        step(1);
    }
    if (!stage.showing()) {
        engine::Log::info("Autoplay: no advert came after {}", button);
        return false;
    }
    meetAdverts();
    return true;
}

// Takes the closed lose panel as proof that play resumed. On false the level stays lost, and
// playLevel() taps restart.
bool AutoPlayer::revive() {
    if (!watchRewarded("ReviveButton")) {
        return false;
    }
    // The reward restarts play while the advert is still up, so it is in by now.
    if (panelOpen(&game::UIManager::losePanel)) {
        engine::Log::info("Autoplay: the revive of {} did not pay", caption_);
        return false;
    }
    ++ads_.revives;
    engine::Log::info("Autoplay: {} revived with a rewarded advert", caption_);
    return true;
}

// Reads the live managers and board, so it must run before the tap that reloads the scene.
// Whatever is missing leaves its fields at their defaults.
AutoPlayer::Level AutoPlayer::record(bool won) const {
    Level l;
    l.won = won;
    l.level = caption_;
    if (game::LevelManager* lm = game::LevelManager::Instance.get()) {
        l.object = lm->currentLevel;
    }
    if (PyramidGenerator* gen = PyramidGenerator::instance.get()) {
        l.kind = game::puzzleObjectName(gen->puzzleObject);
        l.type = game::puzzleTypeName(gen->puzzleType);
        l.depth = gen->pyramidDepth;
    }
    if (game::GameManager* gm = game::GameManager::Instance.get()) {
        l.moves = gm->MoveCounter;
        l.budget = gm->MaxMoveCount;
        l.stars = gm->starCount;
        l.diamonds = gm->collectedDiamond;
    }
    return l;
}

// Plays one level up to its win or lose panel and leaves that panel open for playLevel() to tap.
// Reloaded may come out of it before anything is recorded.
bool AutoPlayer::playBoard(int barDone, int barTotal, bool afterReload) {
    // Cleared so that a stall while dealing is not blamed on the previous level; checkStuck() then
    // says "the level".
    caption_.clear();
    waitFor(
        "waiting for the board to be dealt",
        [this] {
            PyramidGenerator* gen = PyramidGenerator::instance.get();
            if (!gen || gen->pyramidCubeList.empty() || !game::GameManager::Instance) {
                return false;
            }
            std::string why;
            // Pieces must have come to rest and every slot and colour must be readable, otherwise
            // the first plan could start from a half-dealt board.
            return !places_.anyPieceMoving(*gen) && model(places_.of(*gen), why).has_value();
        },
        !afterReload);
    engine::Ref<PyramidGenerator> board = PyramidGenerator::instance;
    game::UIManager* ui = game::UIManager::Instance.get();
    // Without the on-screen text the name comes from the count: two levels done gives "level 3".
    caption_ = ui && ui->currentLevelText ? ui->currentLevelText->text()
                                          : "level " + std::to_string(barDone + 1);
    drawBar(barDone, barTotal, caption_);
    engine::Log::info("Autoplay: {} ({} of {})", caption_, barDone + 1, barTotal);
    startLevel(board);
    bool won = solveBoard(board);
    // Once per level: a second loss restarts it.
    if (!won && revive()) {
        won = solveBoard(board);
    }
    if (won) {
        // The result is ignored, since the win stands whether or not the bonus advert was offered.
        watchRewarded("ClaimButton");
    }
    return won;
}

bool AutoPlayer::sceneShown(int buildIndex) const {
    return engine_.activeSceneIndex() == buildIndex;
}

// The scene index alone is not enough: the menu's manager must exist too, because callers use it
// or tap its buttons next.
void AutoPlayer::waitForMenu() {
    waitFor("waiting for the main menu", [this] {
        return sceneShown(scenes::SceneCatalog::kMainMenu) && game::MainMenuUIManager::instance;
    });
    // Its buttons find their canvases' cameras and prices on the first frame.
    step(1);
}

// Returns false, having changed nothing, when the build has no menu; the caller then picks another
// way in.
bool AutoPlayer::openMenu() {
    if (!engine_.hasScene(scenes::SceneCatalog::kMainMenu)) {
        return false;
    }
    // A splash on show would move on by itself; a player waiting a second is the same as the
    // bot loading the menu now.
    if (!sceneShown(scenes::SceneCatalog::kMainMenu)) {
        engine_.loadScene(scenes::SceneCatalog::kMainMenu);
    }
    waitForMenu();
    return true;
}

// Goes in through the menu when there is one, else loads the level scene directly. A build without
// the level scene ends the run at once.
void AutoPlayer::enterNormalLevels() {
    if (!engine_.hasScene(scenes::SceneCatalog::kNormalLevel)) {
        throw Stop{"this build has no normal level scene"};
    }
    if (!openMenu()) {
        engine::Log::info("Autoplay: this build has no main menu; starting at the level");
        engine_.loadScene(scenes::SceneCatalog::kNormalLevel);
        step(1);
        madeProgress();
        return;
    }
    game::MainMenuUIManager* menu = game::MainMenuUIManager::instance.get();
    // The menu may open on its challenge side, so the home tab is brought up before the play
    // button is looked for.
    if (menu && menu->challengeShown()) {
        tapWhenReady("HomeTab", "waiting to open the home tab");
    }
    tapWhenReady("PlayButton", "waiting to tap the menu's play button");
    waitFor("waiting for the level scene",
            [this] { return sceneShown(scenes::SceneCatalog::kNormalLevel); });
}

void AutoPlayer::goHome() {
    tapWhenReady("HomeButton", "waiting to tap the home button");
    waitForMenu();
}

// Returns true when the run left for the menu, false when the next board is on its way. The level
// is recorded and counted before any button is tapped, since the tap destroys the board the record
// reads.
bool AutoPlayer::playLevel(bool afterReload, Result& r, const std::function<bool()>& leave,
                           int barDone, int barTotal, bool barCounts) {
    bool won = playBoard(barDone, barTotal, afterReload);
    r.levels.push_back(record(won));
    ++r.played;
    ++(won ? r.won : r.lost);
    if (!won) {
        engine::Log::warn("Autoplay: {} was lost after {} moves", caption_, r.levels.back().moves);
    }
    // Asked only after a win, and not at all when no function was given; a lost level is always
    // restarted.
    if (won && leave && leave()) {
        drawBar(barDone, barTotal, caption_);
        goHome();
        return true;
    }
    drawBar(barCounts ? barDone + 1 : barDone, barTotal, caption_);
    // Held from before the tap: once this reference turns false the old board has gone, so the
    // next level cannot mistake it for the new one.
    engine::Ref<PyramidGenerator> board = PyramidGenerator::instance;
    tapWhenReady(
        won ? "NextButton" : "RestartButton",
        won ? "waiting to tap on from the win panel" : "waiting to restart from the lose panel");
    waitFor("waiting for the level to reload", [&board] { return !board; });
    return false;
}

// Each level played to an end counts, won or lost: three levels with one loss give 3 played, 2 won
// and 1 lost. A level cut short by a reload is not counted and does not advance the loop.
void AutoPlayer::playNormalLevels(int levels, Result& r, const std::function<bool()>& leave,
                                  int barDone, int barTotal) {
    bool afterReload = false;
    for (int i = 0; i < levels;) {
        try {
            // Without a bar of its own the run counts these levels.
            bool mine = barTotal <= 0;
            if (playLevel(afterReload, r, leave, mine ? i : barDone, mine ? levels : barTotal,
                          mine)) {
                return;
            }
            afterReload = false;
            ++i;
        } catch (const Reloaded&) {
            engine::Log::info("Autoplay: the scene was reloaded before {} ended; playing on",
                              caption_);
            // Makes the next wait for a board keep the old progress time, so a scene that reloads
            // again and again still reaches the stuck limit.
            afterReload = true;
            // The reload may have interrupted a drag, and the next tap has to start with the
            // finger up.
            liftFinger();
        }
    }
}

// Returns a result even when the run stops early: the levels finished so far stay in it and
// failure holds the reason.
AutoPlayer::Result AutoPlayer::play(int levels) {
    Result r;
    drawBar(0, levels, "");
    try {
        enterNormalLevels();
        playNormalLevels(levels, r, nullptr, 0, 0);
        // The last tap on may have brought an advert; a player closes it too.
        meetAdverts();
    } catch (const Stop& s) {
        r.failure = s.why;
        liftFinger();
    }
    r.totalDiamond = engine::PrefStore::current().getInt("totalDiamond", 0);
    // The advert counts are kept in the player itself and are not reset here, so a second call on
    // the same object adds to them.
    r.ads = ads_;
    endBar();
    return r;
}

}  // namespace app
