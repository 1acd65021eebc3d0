/*
 * Keeps the list of stations, switches between them and reports the showcase as JSON. A selection
 * takes effect at once: select changes the active objects, the button colours and the heading in
 * one go. The status line is polled instead, with the level read each frame and the text written
 * only on a change. Stations are added but not removed here, so an index once accepted stays
 * valid.
 */
#include "scenes/showcase/ShowcaseStations.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kit/LevelPlay.h"
#include "game/level/GameState.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace scenes {

// The search goes on behind the inserted value, so a value that contains the key is not expanded
// again. With key {n} and value 12, {n}/{n} becomes 12/{n}, the search resumes at 2 and the result
// is 12/12. The key must not be empty.
void ShowcaseStations::fill(std::string& text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
}

// The returned reference is good only until the next add, which may move the list.
ShowcaseStations::Station& ShowcaseStations::add(Station s) {
    stations_.push_back(std::move(s));
    return stations_.back();
}

// An unknown key gives -1, which select ignores.
int ShowcaseStations::find(const std::string& key) const {
    for (size_t i = 0; i < stations_.size(); ++i) {
        if (stations_[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ShowcaseStations::select(int index) {
    // An index out of range keeps the present selection.
    if (index < 0 || index >= static_cast<int>(stations_.size())) {
        return;
    }
    selected_ = index;
    // Everything goes off first, so no two stations are ever on together, even for a moment.
    for (Station& s : stations_) {
        if (s.world) {
            s.world->setActive(false);
        }
        if (s.screen) {
            s.screen->setActive(false);
        }
    }
    Station& on = stations_[static_cast<size_t>(index)];
    if (on.world) {
        on.world->setActive(true);
    }
    if (on.screen) {
        on.screen->setActive(true);
    }
    for (size_t i = 0; i < stationButtons.size(); ++i) {
        if (engine::Image* face = stationButtons[i].get()) {
            face->setColor(static_cast<int>(i) == index ? selectedColor : buttonColor);
        }
    }
    if (titleText) {
        titleText->setText(on.title);
    }
    if (helpText) {
        helpText->setText(on.help);
    }
}

void ShowcaseStations::onFirstFrame() {
    // Leaves a selection made during the build alone; with no stations, select returns early and
    // selected_ stays -1.
    if (selected_ < 0) {
        select(0);
    }
    refreshStatus();
}

void ShowcaseStations::onFrame() {
    refreshStatus();
}

void ShowcaseStations::refreshStatus() {
    framework::LevelPlay* level = framework::LevelPlay::current();
    const int32_t* collected = level ? level->collectedDiamond() : nullptr;
    // Returning before the shown values are stored means the text still gets written once a level
    // and a text are there.
    if (!collected || !statusText) {
        return;
    }
    const int state = static_cast<int>(level->state());
    const int diamonds = *collected;
    // Texts change only when the numbers do, so a steady frame makes no new string.
    if (state == shownState_ && diamonds == shownDiamonds_) {
        return;
    }
    // Both start at -1, so a first reading of state 0 with no diamonds already counts as a change.
    shownState_ = state;
    shownDiamonds_ = diamonds;
    // A state without a text shows its number: with four names, 0 to 3 give a name and 4 gives
    // "4".
    const std::string name = state >= 0 && state < static_cast<int>(stateNames.size())
                                 ? stateNames[static_cast<size_t>(state)]
                                 : std::to_string(state);
    std::string text = statusFormat;
    fill(text, "{state}", name);
    fill(text, "{diamonds}", std::to_string(diamonds));
    statusText->setText(text);
}

ShowcaseStations::Json ShowcaseStations::number(float f) {
    // Going through text keeps the digits numberText chose; stored directly, 0.1f would widen to a
    // double and print as 0.10000000149011612.
    return Json::parse(engine::ContentReader::numberText(f));
}

ShowcaseStations::Json ShowcaseStations::vec(float x, float y, float z) {
    return Json::array({number(x), number(y), number(z)});
}

ShowcaseStations::Json ShowcaseStations::dump() const {
    // Entries come out in the order they are set. Without a level or a main camera their entries
    // are left out, while a missing live camera or diamond count is written as null.
    Json out = Json::object();
    out["scene"] = engine::Engine::get().activeSceneIndex();
    out["showcase"] = true;
    out["station"] = selected_ >= 0 ? Json(stations_[static_cast<size_t>(selected_)].key) : Json();
    Json keys = Json::array();
    for (const Station& s : stations_) {
        keys.push_back(s.key);
    }
    out["stations"] = keys;
    if (framework::LevelPlay* level = framework::LevelPlay::current()) {
        out["state"] = game::gameStateName(static_cast<game::GameState>(level->state()));
        const int32_t* collected = level->collectedDiamond();
        out["collected"] = collected ? Json(*collected) : Json();
    }
    if (engine::Camera* main = engine::Camera::main()) {
        Json view = Json::object();
        const engine::Vec3 p = main->transform().position();
        view["position"] = vec(p.x, p.y, p.z);
        view["fieldOfView"] = number(main->fieldOfView);
        auto* brain = main->getComponent<platform::vcam::CameraBrain>();
        platform::vcam::VirtualCamera* live = brain ? brain->liveCamera() : nullptr;
        view["live"] = live ? Json(live->gameObject().name()) : Json();
        view["blending"] = brain && brain->isBlending();
        out["view"] = view;
    }
    Json pieces = Json::object();
    for (const Station& s : stations_) {
        Json mine = Json::object();
        mine["active"] = s.world && s.world->activeInHierarchy();
        // Probes of hidden stations run too, so they must cope with inactive objects. Of two
        // probes with the same name in a station, the later one's readings remain.
        for (const auto& [name, probe] : s.probes) {
            Json piece = Json::object();
            probe(piece);
            mine[name] = piece;
        }
        pieces[s.key] = mine;
    }
    out["pieces"] = pieces;
    return out;
}

}  // namespace scenes
