/*
 * Reads live scene objects into ordered JSON and turns that into text. The state dump first works
 * out what is showing: the splash, the showcase, the menu or else a level. For the last two it
 * walks a table that pairs a key with a function, so the row order is the key order of the output.
 * The functions look up their singletons anew at each call and give null when one is absent, so a
 * dump can be taken while parts of a scene do not exist. The preference dump shares only the float
 * formatting and the JSON settings.
 */
#include "app/ScenarioDump.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenBounds.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardFraming.h"
#include "game/board/PenSlot.h"
#include "game/board/PuzzleType.h"
#include "game/board/PyramidGenerator.h"
#include "game/boot/SplashScene.h"
#include "game/interaction/ComboBarController.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/GameState.h"
#include "game/level/LevelManager.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGroundManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "game/screen/UIManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/ads/AdStage.h"
#include "scenes/showcase/ShowcaseStations.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using game::GameManager;
using game::PenSlot;
using game::PyramidGenerator;

// The shortest text that reads back as the same float, so 0.8f prints as 0.8.
double shortest(float f) {
    // fmt prints the fewest digits that still give this float back, and parsing them as a double
    // keeps that short form. Widening 0.8f directly would print 0.800000011920929.
    return std::stod(fmt::format("{}", f));
}

// Whole values print without a fraction, as counts and colour channels usually are.
Json number(float f) {
    if (!std::isfinite(f)) {
        // JSON has no way to write infinity or NaN.
        return nullptr;
    }
    // The limit keeps the cast well inside the integer range. So 1.0f prints as 1, while 2e9f goes
    // on to shortest() and prints as 2000000000.0.
    if (std::trunc(f) == f && std::fabs(f) < 1e9f) {
        return static_cast<int64_t>(f);
    }
    return shortest(f);
}

Json color(const engine::Color& c) {
    return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
}

// The piece lying in a slot, by its colour; null for a free slot.
Json piece(const PenSlot& slot) {
    // Both the flag and the reference are tested, so a slot marked as full but without a piece
    // reads as null instead of being dereferenced.
    if (slot.isEmpty || !slot.innerDraggable) {
        return nullptr;
    }
    return color(slot.innerDraggable->penColor);
}

// Where an object is drawn through the main camera, [x, y, w, h] in screen pixels; null without
// a camera, a drawn mesh, or with a part behind the camera.
Json screenRect(const engine::GameObject* o) {
    engine::Camera* cam = engine::Camera::main();
    engine::Rect r;
    if (!o || !cam || !engine::ScreenBounds::of(*cam, *o, r)) {
        return nullptr;
    }
    return Json::array({number(r.x), number(r.y), number(r.width), number(r.height)});
}

// Makes the same two tests as piece(), so an absent piece has neither colour nor rectangle. The
// rectangle can also be null on its own, when the piece has no place on the screen.
Json pieceRect(const PenSlot& slot) {
    if (slot.isEmpty || !slot.innerDraggable) {
        return nullptr;
    }
    return screenRect(&slot.innerDraggable->gameObject());
}

// Every visible button and fixed screen element, for layout checks.
Json controls(engine::Engine&) {
    // The engine parameter is unused and only gives the function the signature a Field row needs.
    std::vector<game::BoardFraming::Control> list;
    game::BoardFraming::controls(list);
    Json out = Json::array();
    for (const auto& c : list) {
        Json one;
        one["name"] = c.name;
        one["rect"] = Json::array(
            {number(c.rect.x), number(c.rect.y), number(c.rect.width), number(c.rect.height)});
        out.push_back(std::move(one));
    }
    return out;
}

// The index must be inside pyramidCubeList, as operator[] does not check it. Null means that the
// entry is empty or that its object has no PenSlot.
PenSlot* slotAt(const PyramidGenerator& gen, size_t i) {
    const auto& obj = gen.pyramidCubeList[i];
    return obj ? obj->getComponent<PenSlot>() : nullptr;
}

// Each field reads what it needs from the scene, or null when that is missing. A new field is a
// function and a row in kFields.
Json scene(engine::Engine& e) {
    return e.activeSceneIndex();
}

Json state(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    // Both arms are spelled as Json so that the conditional has one type and the missing case
    // becomes a JSON null. The fields below use the same form.
    return gm ? Json(game::gameStateName(gm->_gameState)) : Json(nullptr);
}

Json level(engine::Engine&) {
    game::LevelManager* lm = game::LevelManager::Instance.get();
    return lm ? Json(lm->currentLevel) : Json(nullptr);
}

Json puzzleType(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    return gen ? Json(game::puzzleTypeName(gen->puzzleType)) : Json(nullptr);
}

Json puzzleObject(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    return gen ? Json(game::puzzleObjectName(gen->puzzleObject)) : Json(nullptr);
}

Json depth(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    return gen ? Json(gen->pyramidDepth) : Json(nullptr);
}

Json moves(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    return gm ? Json(gm->MoveCounter) : Json(nullptr);
}

Json maxMoves(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    return gm ? Json(gm->MaxMoveCount) : Json(nullptr);
}

Json secondsLeft(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    // Goes through number(), so a whole 30 prints as 30 and not as 30.0.
    return gm ? number(gm->MoveSecond) : Json(nullptr);
}

Json stars(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    return gm ? Json(gm->starCount) : Json(nullptr);
}

Json caption(engine::Engine&) {
    game::UIManager* ui = game::UIManager::Instance.get();
    return ui && ui->currentLevelText ? Json(ui->currentLevelText->text()) : Json(nullptr);
}

Json tutorial(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    return gen ? Json(gen->isTutorial) : Json(nullptr);
}

Json slots(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    if (!gen) {
        return nullptr;
    }
    // Gives one entry per cube in list order. A cube without a slot still gets an entry, with the
    // same keys set to null, so the position in the array stays equal to the cube's index.
    Json out = Json::array();
    for (size_t i = 0; i < gen->pyramidCubeList.size(); ++i) {
        Json s;
        s["i"] = i;
        if (PenSlot* slot = slotAt(*gen, i)) {
            s["color"] = color(slot->color);
            s["empty"] = slot->isEmpty;
            s["piece"] = piece(*slot);
            s["rect"] = screenRect(&slot->gameObject());
            s["pieceRect"] = pieceRect(*slot);
        } else {
            s["color"] = nullptr;
            s["empty"] = nullptr;
            s["piece"] = nullptr;
            s["rect"] = nullptr;
            s["pieceRect"] = nullptr;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// The hold area is a PenSlot like those of the pyramid, reached through emptyArea, so piece() and
// pieceRect() serve it too. Null covers three cases: no generator, no area, or an area whose
// object has no slot.
Json hold(engine::Engine&) {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    PenSlot* slot =
        gen && gen->emptyArea ? gen->emptyArea->gameObject().getComponent<PenSlot>() : nullptr;
    if (!slot) {
        return nullptr;
    }
    Json out;
    out["empty"] = slot->isEmpty;
    out["piece"] = piece(*slot);
    out["rect"] = screenRect(&slot->gameObject());
    out["pieceRect"] = pieceRect(*slot);
    return out;
}

Json combo(engine::Engine&) {
    game::ComboBarController* c = game::ComboBarController::instance.get();
    return c ? Json(c->ComboNum) : Json(nullptr);
}

Json barRate(engine::Engine&) {
    game::ComboBarController* c = game::ComboBarController::instance.get();
    return c ? number(c->barRate) : Json(nullptr);
}

Json collected(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    return gm ? Json(gm->collectedDiamond) : Json(nullptr);
}

Json balance(engine::Engine&) {
    GameManager* gm = GameManager::Instance.get();
    return gm ? Json(gm->totalDiamond) : Json(nullptr);
}

// Whether a panel of the game screen is on show; null without the screen or that panel.
Json panel(engine::Ref<engine::GameObject> game::UIManager::*which) {
    // The pointer to member picks the panel, so winPanel() and losePanel() share one lookup. False
    // means that the panel exists but is not active, which a reader must keep apart from null.
    game::UIManager* ui = game::UIManager::Instance.get();
    if (!ui || !(ui->*which)) {
        return nullptr;
    }
    return (ui->*which)->activeInHierarchy();
}

Json winPanel(engine::Engine&) {
    return panel(&game::UIManager::winPanel);
}

Json losePanel(engine::Engine&) {
    return panel(&game::UIManager::losePanel);
}

// ---- adverts, in every scene ----

// What the networks have on screen and what the facade could show now. Without a mediation
// manager nothing can be ready; asking the facade would make one, and a dump changes nothing.
Json ads(engine::Engine&) {
    using Kestrio::KSMediation;
    const platform::ads::AdStage& stage = platform::ads::AdStage::instance();
    Json out = Json::object();
    if (const platform::ads::FullscreenAd* ad = stage.showing()) {
        // A braced list in which each element is a pair starting with a string becomes a JSON
        // object, not an array; a row that breaks this pattern would change the shape of the
        // output.
        out["showing"] = Json{{"kind", platform::ads::ToString(ad->format)},
                              {"network", ad->network},
                              {"placement", ad->placement}};
    } else {
        out["showing"] = nullptr;
    }
    bool manager = Kestrio::KSMediationManager::Existing() != nullptr;
    // The && stops at a missing manager, so the facade is not called then and these entries read
    // false, not null.
    out["ready"] = Json{{"Interstitial", manager && KSMediation::IsInterstitialReady()},
                        {"Rewarded", manager && KSMediation::IsRewardedReady()},
                        {"Banner", manager && KSMediation::IsBannerReady()},
                        {"AppOpen", manager && KSMediation::IsAppOpenReady()},
                        {"MREC", manager && KSMediation::IsMrecReady()}};
    // Taken from the stage and not from the facade, so both flags are reported without a manager
    // as well.
    out["banner"] = stage.banner().visible;
    out["mrec"] = stage.mrec().visible;
    return out;
}

// One key of a dump and the function that yields its value. A plain function pointer carries no
// state, so a value must come from the engine passed in or from something reachable globally.
struct Field {
    const char* name;
    Json (*value)(engine::Engine&);
};

// Rows for a level. ordered_json keeps the order of insertion, so moving a row moves its key in
// the output. Names must be unique, because a second row of the same name would overwrite the
// first value; "ads" is taken too, as state() sets it after the loop.
const Field kFields[] = {
    {"scene", scene},
    {"state", state},
    {"level", level},
    {"puzzleType", puzzleType},
    {"puzzleObject", puzzleObject},
    {"depth", depth},
    {"moves", moves},
    {"maxMoves", maxMoves},
    {"secondsLeft", secondsLeft},
    {"stars", stars},
    {"caption", caption},
    {"tutorial", tutorial},
    {"slots", slots},
    {"hold", hold},
    {"combo", combo},
    {"barRate", barRate},
    {"collected", collected},
    {"balance", balance},
    {"winPanel", winPanel},
    {"losePanel", losePanel},
    {"controls", controls},
};

// ---- the main menu ----

using game::MainMenuUIManager;

Json menuTab(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    // Only two tabs are told apart: when the challenges are not shown, the answer is "home".
    return ui ? Json(ui->challengeShown() ? "challenge" : "home") : Json(nullptr);
}

Json menuLevelText(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    return ui && ui->LevelText ? Json(ui->LevelText->text()) : Json(nullptr);
}

Json menuLevelBar(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    // Goes through number(), so a half-filled bar prints as 0.5 and a full one, at 1.0, as 1.
    return ui && ui->LevelBarFG ? number(ui->LevelBarFG->fillAmount()) : Json(nullptr);
}

Json menuBalance(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    return ui ? Json(ui->totalDiamond) : Json(nullptr);
}

Json menuSettingsOpen(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    // The status is reduced to a yes or no: a value other than zero counts as open, and the dump
    // does not show which one it was.
    return ui ? Json(ui->settingsStatus != 0) : Json(nullptr);
}

Json menuHaptic(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    return ui ? Json(ui->hapticStatus) : Json(nullptr);
}

Json menuSound(engine::Engine&) {
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    return ui ? Json(ui->soundStatus) : Json(nullptr);
}

Json challenges(engine::Engine&) {
    game::MainMenuGroundManager* map = game::MainMenuGroundManager::instance.get();
    MainMenuUIManager* ui = MainMenuUIManager::instance.get();
    if (!map) {
        return nullptr;
    }
    // Without the menu UI the balance counts as 0, so a shown offer with a price above 0 reads
    // "advert".
    int32_t balance = ui ? ui->totalDiamond : 0;
    Json out = Json::array();
    for (const auto& ref : map->lvlButtons) {
        // Empty references are skipped, so the array can be shorter than lvlButtons. Find an entry
        // by its "level" key and not by its position.
        if (!ref) {
            continue;
        }
        const game::LevelButton& b = *ref;
        engine::GameObject* offer = b.purchaseParent();
        Json c;
        c["level"] = b.ReferenceLevel;
        c["unlocked"] = b.isActive;
        c["completed"] = b.isCompleted;
        c["stars"] = b.starCount;
        c["price"] = b.neededGem;
        // Says how the level is on offer, and only while its purchase object is active. With 50
        // diamonds a price of 50 gives "diamonds" and a price of 51 gives "advert"; a hidden or
        // missing offer gives null.
        c["offer"] = offer && offer->activeInHierarchy()
                         ? Json(balance >= b.neededGem ? "diamonds" : "advert")
                         : Json(nullptr);
        // False both when the object is missing and when it is inactive, so this key is never
        // null.
        c["priceBar"] = b.DeActivatedButton && b.DeActivatedButton->activeInHierarchy();
        out.push_back(std::move(c));
    }
    return out;
}

// Rows for the menu. "scene" and "controls" use the same functions as in the level table, but
// "balance" is read from the menu's own manager, not from GameManager.
const Field kMenuFields[] = {
    {"scene", scene},           {"tab", menuTab},         {"levelText", menuLevelText},
    {"levelBar", menuLevelBar}, {"balance", menuBalance}, {"settingsOpen", menuSettingsOpen},
    {"haptic", menuHaptic},     {"sound", menuSound},     {"challenges", challenges},
    {"controls", controls},
};

// The splash has none of the level's parts: the scene, and whether the boot did its work.
Json splash(engine::Engine& e) {
    // Adds the adverts itself, unlike the two tables, so state() prints the result as it is.
    Json out = Json::object();
    out["scene"] = scene(e);
    out["paused"] = e.paused();
    out["timeScale"] = number(engine::Time::scale());
    out["analytics"] = platform::Analytics::isInitialized();
    out["appEvents"] = platform::AppEvents::isInitialized();
    out["controls"] = controls(e);
    out["ads"] = ads(e);
    return out;
}

// An indent of -1 keeps the dump on one line, and false leaves non-ASCII text unescaped. With
// replace, invalid UTF-8 becomes the replacement character; the default handler would throw and
// the whole dump would be lost.
std::string text(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// The order of the tests decides, as the first match returns. A scene that is none of the first
// three falls through to the level table, whose fields read null where their objects are absent.
std::string ScenarioDump::state(engine::Engine& engine) {
    if (engine.findFirst<game::SplashScene>()) {
        return text(splash(engine));
    }
    // The kit's showcase prints its stations and pieces.
    if (auto* showcase = engine.findFirst<scenes::ShowcaseStations>()) {
        return text(showcase->dump());
    }
    Json out = Json::object();
    // The menu has none of a level's state; it prints its own.
    if (MainMenuUIManager::instance) {
        for (const Field& f : kMenuFields) {
            out[f.name] = f.value(engine);
        }
        out["ads"] = ads(engine);
        return text(out);
    }
    for (const Field& f : kFields) {
        out[f.name] = f.value(engine);
    }
    // Every scene's dump ends with the adverts on the screen.
    out["ads"] = ads(engine);
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The entry's kind decides which of its members is read. Floats bypass number(), whose shortcut
// for whole values would print 2.0 as 2 and make it look like an int.
std::string ScenarioDump::prefs(engine::PrefStore& store) {
    Json out = Json::object();
    for (engine::PrefStore::Entry& e : store.entries()) {
        switch (e.kind) {
            case engine::PrefStore::Kind::Int:
                out[e.key] = e.intValue;
                break;
            case engine::PrefStore::Kind::Float:
                // Kept as a fraction even when whole, so a float reads apart from an int.
                out[e.key] = std::isfinite(e.floatValue)
                                 ? Json(shortest(static_cast<float>(e.floatValue)))
                                 : Json(nullptr);
                break;
            case engine::PrefStore::Kind::String:
                // The text is moved out, so the entry's stringValue must not be read after this.
                out[e.key] = std::move(e.stringValue);
                break;
        }
    }
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
