/*
 * Plays challenge levels by way of the main menu's map. For each round play() asks choose() for a
 * button index, which may first buy a challenge or earn diamonds in normal levels; playChallenge()
 * then taps that button, plays the board and returns to the menu. Results gather in r_, while
 * retry_ carries a lost challenge into the next round. A Stop thrown by one of these steps ends
 * the rounds in play(), which still completes the result. Indices count from zero inside the code,
 * but control names and reported numbers count from one.
 */
#include "app/ChallengeAutoPlayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>

#include "app/ScriptInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/menu/ChallengeMapScroller.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGroundManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "scenes/SceneCatalog.h"

namespace app {

namespace {

using game::LevelButton;
using game::MainMenuGroundManager;
using game::MainMenuUIManager;

// Steps of a map drag, one per frame, and the frames it holds still before lifting so the map
// does not glide on.
constexpr int kDragSteps = 8;
constexpr int kHoldFrames = 2;
constexpr int kSettleFrames = 2;
// Shares of the uncovered band kept clear above and below a button brought into view (its stars
// and purchase control stand around its body).
constexpr float kViewMargin = 0.2f;
// The largest drag, as a share of the uncovered band.
constexpr float kLongestDrag = 0.6f;

// Maps a zero-based index to a control name: "ChallengeButton" with k 0 gives "ChallengeButton1".
std::string name(const char* prefix, int k) {
    return prefix + std::to_string(k + 1);
}

// Reads the preference store rather than the menu's own balance, so it can also be asked while
// normal levels are being played.
int storedDiamonds() {
    return engine::PrefStore::current().getInt("totalDiamond", 0);
}

}  // namespace

// Looked up at each use instead of being kept, because playing a level replaces the menu scene and
// its objects.
MainMenuGroundManager& ChallengeAutoPlayer::map() {
    MainMenuGroundManager* m = MainMenuGroundManager::instance.get();
    if (!m || m->lvlButtons.empty()) {
        throw Stop{"the main menu has no challenge map"};
    }
    return *m;
}

ChallengeAutoPlayer::ChallengeAutoPlayer(engine::Engine& engine, ScriptInput& input,
                                         std::ostream* progress)
    : AutoPlayer(engine, input, progress) {}

void ChallengeAutoPlayer::openChallengeTab() {
    MainMenuUIManager* menu = MainMenuUIManager::instance.get();
    if (menu && !menu->challengeShown()) {
        tapWhenReady("ChallengeTab", "waiting to open the challenge tab");
    }
}

// Drags by dy pixels, positive towards the top of the screen, and returns whether the map's focus
// changed. False tells bringIntoView() to give up.
bool ChallengeAutoPlayer::dragMap(float dy) {
    game::ChallengeMapScroller* scroller = game::ChallengeMapScroller::instance.get();
    if (!scroller) {
        return false;
    }
    engine::Engine& e = engine();
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    float bottom = h * scroller->bottomInset, top = h * (1.0f - scroller->topInset);
    // Centring the drag here keeps both ends inside the uncovered band. With a band from 100 to
    // 800 the middle is 450, and a dy of 420 runs from 240 to 660.
    float mid = (bottom + top) * 0.5f;
    // Near the side, where the map's buttons and their purchase controls are least likely.
    engine::Vec2 from(w * 0.06f, mid - dy * 0.5f), to(w * 0.06f, mid + dy * 0.5f);
    float before = scroller->focus();
    ScriptInput& in = input();
    in.began(from);
    step(1);
    for (int i = 1; i <= kDragSteps; ++i) {
        in.moved(from + (to - from) * (static_cast<float>(i) / kDragSteps));
        step(1);
    }
    for (int i = 0; i < kHoldFrames; ++i) {
        in.moved(to);
        step(1);
    }
    in.ended(to);
    // One frame for the lift plus the settling frames, so the focus is compared after the map has
    // reacted.
    step(1 + kSettleFrames);
    return scroller && std::fabs(scroller->focus() - before) > 1e-4f;
}

// Measures the button again after each drag, since one drag is limited in length and may not bring
// it far enough. The number of drags is capped, and returning does not promise that the button is
// in view.
void ChallengeAutoPlayer::bringIntoView(int k) {
    std::string body = name("ChallengeButton", k);
    for (int i = 0; i < kMaxScrollDrags; ++i) {
        engine::GameObject* o = engine().findObject(body);
        engine::Collider* c = o ? o->getComponent<engine::Collider>() : nullptr;
        engine::Camera* cam = engine::Camera::main();
        game::ChallengeMapScroller* scroller = game::ChallengeMapScroller::instance.get();
        if (!c || !cam || !scroller) {
            return;  // the tap names what is missing
        }
        float h = static_cast<float>(engine().screenHeight());
        float bottom = h * scroller->bottomInset, top = h * (1.0f - scroller->topInset);
        float band = top - bottom;
        engine::Vec3 p = cam->worldToScreenPoint(c->worldBounds().center);
        // With a band from 100 to 800 and a margin of 0.2, a centre between 240 and 660 is
        // accepted.
        if (p.z > 0 && p.y >= bottom + band * kViewMargin && p.y <= top - band * kViewMargin) {
            return;
        }
        // The distance to the band's middle, limited to 0.6 of the band. For a band from 100 to
        // 800 and a button at 1000, the wanted -550 becomes -420; if the map follows the finger
        // exactly, the button lands at 580 and the next pass accepts it.
        float dy =
            std::clamp((bottom + top) * 0.5f - p.y, -band * kLongestDrag, band * kLongestDrag);
        engine::Log::info("Autoplay: dragging the map {} px to bring {} into view", std::lround(dy),
                          body);
        if (!dragMap(dy)) {
            return;  // at the map's end: as far as it goes
        }
        madeProgress();
    }
}

// False means that nothing was tapped: the balance is too low and no rewarded advert is ready.
// Otherwise it returns true once the challenge is unlocked, with the means of payment in paid.
bool ChallengeAutoPlayer::buy(int k, std::string& paid) {
    engine::Ref<LevelButton> b = map().lvlButtons[static_cast<size_t>(k)];
    MainMenuUIManager* menu = MainMenuUIManager::instance.get();
    // Decided before the tap, because the same purchase button serves both means and a balance
    // read afterwards would no longer tell which one applied.
    bool diamonds = menu && b && menu->totalDiamond >= b->neededGem;
    if (!diamonds && !Kestrio::KSMediation::IsRewardedReady()) {
        return false;
    }
    openChallengeTab();
    bringIntoView(k);
    tapWhenReady(name("PurchaseButton", k),
                 "waiting to tap the purchase of challenge " + std::to_string(k + 1));
    // If the button is destroyed meanwhile, the condition stays false, so the wait ends through
    // the stuck limit rather than through a dead pointer.
    waitFor("waiting for challenge " + std::to_string(k + 1) + " to unlock",
            [&b] { return b && b->isActive; });
    paid = diamonds ? "diamonds" : "advert";
    engine::Log::info("Autoplay: challenge {} bought with {}", k + 1, paid);
    return true;
}

void ChallengeAutoPlayer::earn(int price, int done, int total) {
    engine::Log::info("Autoplay: {} diamonds short of the next challenge; playing normal levels",
                      price - storedDiamonds());
    barNote_ = " (earning " + std::to_string(price) + " diamonds)";
    enterNormalLevels();
    AutoPlayer::Result normal;
    // The level count is effectively unlimited, so the balance condition ends this, and it is
    // asked after wins. The bar keeps showing challenges, not the normal levels played here.
    playNormalLevels(
        INT_MAX, normal, [price] { return storedDiamonds() >= price; }, done, total);
    r_.normalLevels += normal.played;
    barNote_.clear();
}

// A lost challenge comes first, then the one on offer, which is bought. With nothing on offer it
// takes the first unlocked challenge not yet completed, or else the first completed one; -1 when
// none is unlocked.
int ChallengeAutoPlayer::choose(std::string& paid, int done, int total) {
    // A challenge that was not bought in this round is reported without a payment.
    paid.clear();
    while (true) {
        openMenu();
        // Fetched inside the loop because earn() leaves the menu, so a reference from an earlier
        // pass may no longer be valid.
        MainMenuGroundManager& m = map();
        if (retry_ >= 0 && static_cast<size_t>(retry_) < m.lvlButtons.size()) {
            return retry_;
        }
        int offer = m.offeredIndex();
        if (offer < 0) {
            break;
        }
        if (buy(offer, paid)) {
            return offer;
        }
        // The loop then starts over and asks for the offer again, instead of assuming that the
        // same challenge is still the one to buy.
        earn(m.lvlButtons[static_cast<size_t>(offer)]->neededGem, done, total);
    }
    MainMenuGroundManager& m = map();
    int completed = -1;
    for (size_t k = 0; k < m.lvlButtons.size(); ++k) {
        const LevelButton* b = m.lvlButtons[k].get();
        if (!b || !b->isActive) {
            continue;
        }
        if (!b->isCompleted) {
            return static_cast<int>(k);
        }
        // Remembers the first completed challenge only: with 1 and 2 completed and 3 unlocked but
        // open, the loop returns index 2; without 3 it falls back to index 0.
        if (completed < 0) {
            completed = static_cast<int>(k);
        }
    }
    return completed;
}

void ChallengeAutoPlayer::playChallenge(int k, const std::string& paid, int done, int total) {
    openChallengeTab();
    bringIntoView(k);
    tapWhenReady(name("ChallengeButton", k),
                 "waiting to tap challenge " + std::to_string(k + 1) + " on the map");
    waitFor("waiting for the challenge level",
            [this] { return sceneShown(scenes::SceneCatalog::kChallengeLevel); });
    bool won = false;
    for (bool afterReload = false;;) {
        try {
            won = playBoard(done, total, afterReload);
            break;
        } catch (const Reloaded&) {
            // The replaced scene's board is played from its dealing, and only the board that
            // reaches its end sets the outcome. The exception may have cut a drag short, hence the
            // lift.
            afterReload = true;
            liftFinger();
        }
    }
    Play p;
    p.challenge = k + 1;
    p.level = caption();
    p.paid = paid;
    p.won = won;
    // Read before goHome(), while the level's manager can still be there; without one, the stars
    // and seconds keep their defaults.
    if (game::GameManager* gm = game::GameManager::Instance.get()) {
        p.stars = gm->starCount;
        p.secondsLeft = static_cast<int>(std::lround(gm->MoveSecond));
    }
    r_.plays.push_back(p);
    ++r_.played;
    ++(won ? r_.won : r_.lost);
    // A win clears the retry so that choose() moves on; a loss makes the next round play the same
    // challenge.
    retry_ = won ? -1 : k;
    if (!won) {
        engine::Log::warn("Autoplay: challenge {} ran out of time; it is played again", k + 1);
    }
    drawBar(done + 1, total, caption());
    goHome();
}

ChallengeAutoPlayer::Result ChallengeAutoPlayer::play(int challenges) {
    r_ = Result{};
    retry_ = -1;
    drawBar(0, challenges, "");
    try {
        if (!engine().hasScene(scenes::SceneCatalog::kChallengeLevel)) {
            throw Stop{"this build has no challenge level scene"};
        }
        if (!openMenu()) {
            throw Stop{"this build has no main menu, where challenge levels are bought"};
        }
        // Each round plays one challenge to its end, and a loss uses up a round just as a win
        // does.
        for (int i = 0; i < challenges; ++i) {
            std::string paid;
            int k = choose(paid, i, challenges);
            if (k < 0) {
                throw Stop{"no challenge level is unlocked or on offer"};
            }
            playChallenge(k, paid, i, challenges);
        }
    } catch (const Stop& s) {
        r_.failure = s.why;
    }
    // A Stop can arrive in the middle of a drag. From here on the steps run for complete and
    // stopped runs alike, so a failed run also reports its balance, adverts and unlocked
    // challenges.
    liftFinger();
    r_.totalDiamond = storedDiamonds();
    r_.ads = ads_;
    std::vector<int32_t> active;
    game::LevelManager::fromJson(
        engine::PrefStore::current().getString(MainMenuGroundManager::kActiveKey, ""), active);
    for (size_t k = 0; k < active.size(); ++k) {
        // The stored list holds one entry per challenge, with 1 for unlocked: 1, 1, 0 yields
        // challenges 1 and 2.
        if (active[k] == 1) {
            r_.unlocked.push_back(static_cast<int>(k + 1));
        }
    }
    endBar();
    return r_;
}

std::string ChallengeAutoPlayer::summary(const Result& r) {
    using Json = nlohmann::ordered_json;
    Json plays = Json::array();
    for (const Play& p : r.plays) {
        plays.push_back(Json{{"challenge", p.challenge},
                             {"level", p.level},
                             {"won", p.won},
                             {"paid", p.paid.empty() ? Json(nullptr) : Json(p.paid)},
                             {"stars", p.stars},
                             {"secondsLeft", p.secondsLeft}});
    }
    Json out{{"played", r.played},
             {"won", r.won},
             {"lost", r.lost},
             {"levels", std::move(plays)},
             {"normalLevels", r.normalLevels},
             {"totalDiamond", r.totalDiamond},
             {"unlocked", r.unlocked},
             {"ads", adsJson(r.ads)}};
    // The indent of -1 keeps the output on one line, and the replace handler substitutes invalid
    // UTF-8 in a caption where the default would throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
