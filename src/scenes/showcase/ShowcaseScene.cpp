/*
 * Turns the showcase's JSON into a checked ShowcaseDesc and builds the scene from it. A table of
 * station kinds ties the two halves together: a row says what load must read for a station and
 * which function builds it. The build makes the controllers, the main camera and the kit first,
 * since the builders get references to them, then the heading, the stations in content order and
 * their buttons. Selecting the first station comes last, because that switches the others off and
 * paints the buttons.
 */
#include "scenes/showcase/ShowcaseScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utility/GameData.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"
#include "platform/vcam/CameraBrain.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelLoader.h"
#include "scenes/Palette.h"
#include "scenes/SceneCatalog.h"
#include "scenes/UiKit.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/LensFit.h"
#include "scenes/showcase/ShowcaseBuild.h"

namespace scenes {

namespace fs = std::filesystem;
using engine::Color;
using engine::ContentReader;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {

// The range the reader is asked to accept for a number; counts such as dots or maxLevel are held
// as floats too.
struct NumberKey {
    const char* name;
    float lo, hi;
};

// What each station reads from its block of the content, and its builder. Adding a station is
// a row here, its builder and its block in the content.
struct StationKind {
    const char* key;
    // A builder may ask its StationDesc only for names listed in its row: readStation stores just
    // these, and the at() lookups throw for others.
    std::vector<const char*> texts;
    std::vector<NumberKey> numbers;
    std::vector<const char*> colors;
    void (*build)(ShowcaseBuild&);
};

// Made on the first call and kept for the program's life, so the pointers kindOf returns into it
// stay valid.
const std::vector<StationKind>& stationKinds() {
    static const std::vector<StationKind> kinds = {
        {"runner",
         {"runner", "camera", "track", "shake"},
         {{"shakeIntensity", 0.0f, 50.0f},
          {"shakeSeconds", 0.01f, 10.0f},
          {"trackLength", 10.0f, 200.0f},
          {"cameraFov", 10.0f, 150.0f}},
         {"track", "stripe", "rail", "runner"},
         runnerStation},
        {"drag",
         {"player", "shadow", "buddy", "reach"},
         {{"cameraFov", 10.0f, 150.0f}, {"buddySmoothTime", 0.01f, 5.0f}},
         {"wall", "floor", "player", "shadow", "buddy", "reach"},
         dragStation},
        {"slingshot",
         {"ball", "preview"},
         {{"dots", 2.0f, 60.0f},
          {"dotSpacing", 0.01f, 1.0f},
          {"pushForce", 0.1f, 200.0f},
          {"cameraFov", 10.0f, 150.0f}},
         {"ground", "post", "ball", "dots"},
         slingshotStation},
        {"spawner",
         {"killZone", "spawner"},
         {{"height", 2.0f, 40.0f}, {"range", 0.0f, 10.0f}, {"cameraFov", 10.0f, 150.0f}},
         {"killZone", "spawner", "ballA", "ballB", "ballC"},
         spawnerStation},
        {"tower",
         {"tower", "targets", "start", "levelUp", "level"},
         {{"fireTime", 0.1f, 10.0f},
          {"maxLevel", 1.0f, 20.0f},
          {"targetHealth", 0.1f, 100.0f},
          {"cameraFov", 10.0f, 150.0f}},
         {"ground", "tower", "bolt", "target"},
         towerStation},
        {"upgrade",
         {"format", "maxed", "buyable", "earn", "buy"},
         {{"maxLevel", 1.0f, 12.0f},
          {"price", 1.0f, 100000.0f},
          {"gift", 1.0f, 1000.0f},
          {"cameraFov", 10.0f, 150.0f}},
         {"plinth", "block", "blockAlt"},
         upgradeStation},
        {"final",
         {"final", "recolour", "double"},
         {{"parts", 1.0f, 12.0f},
          {"step", 0.0f, 10.0f},
          {"saturation", 0.0f, 1.0f},
          {"value", 0.0f, 1.0f},
          {"cameraFov", 10.0f, 150.0f}},
         {"runway", "ink"},
         finalStation},
        {"pointer",
         {"flag", "look"},
         {{"border", 0.0f, 400.0f}, {"awayShift", -100.0f, 100.0f}, {"cameraFov", 10.0f, 150.0f}},
         {"ground", "pole", "flag", "pointer"},
         pointerStation},
    };
    return kinds;
}

// Returns null for an unknown key, which load turns into a content error.
const StationKind* kindOf(const std::string& key) {
    for (const StationKind& k : stationKinds()) {
        if (key == k.key) {
            return &k;
        }
    }
    return nullptr;
}

// Walks the row and not the content, so an entry the row does not list is never looked up here.
StationDesc readStation(const StationKind& kind, const ContentReader& r, const Palette& palette) {
    StationDesc d;
    d.key = kind.key;
    d.title = r.get<std::string>("title");
    d.help = r.get<std::string>("help");
    ContentReader texts = r.child("texts");
    for (const char* t : kind.texts) {
        d.texts[t] = texts.get<std::string>(t);
    }
    ContentReader numbers = r.child("numbers");
    for (const NumberKey& n : kind.numbers) {
        d.numbers[n.name] = numbers.child(n.name).between(n.lo, n.hi);
    }
    ContentReader colors = r.child("colors");
    for (const char* c : kind.colors) {
        d.colors[c] = palette.read(colors.child(c));
    }
    return d;
}

// A strip across the whole width of the screen, at its top (edge 1) or its bottom (edge 0), so
// nothing of the world shows beside it on a wide screen.
void band(const std::string& name, Transform& screen, float edge, float height, Color color) {
    // Full opacity whatever the content says, so the world cannot show through the strip.
    color.a = 1.0f;
    engine::Image* i =
        UiKit::image(name, screen, Vec2(0.5f, edge), Vec2(), Vec2(), "", color, false);
    auto* rt = i->gameObject().getComponent<engine::RectTransform>();
    // Anchors at x 0 and 1 tie the width to the parent, so a size delta of 0 adds nothing to it.
    // Both lie at the same height, so the delta's y is the whole height of the strip. With the
    // pivot on the edge as well, the strip grows inwards from there.
    rt->setAnchors(Vec2(0, edge), Vec2(1, edge));
    rt->setPivot(Vec2(0.5f, edge));
    rt->setSizeDelta(Vec2(0, height));
    rt->setAnchoredPosition(Vec2());
}

}  // namespace

// The reference points into stations, and Open::d keeps one, so the description must stay alive
// and unchanged while the stations are built.
const StationDesc& ShowcaseDesc::station(const std::string& key) const {
    for (const StationDesc& s : stations) {
        if (s.key == key) {
            return s;
        }
    }
    throw std::out_of_range("no showcase station " + key);
}

fs::path ShowcaseScene::file() {
    return LevelLoader::contentRoot() / "scenes" / "showcase.json";
}

ShowcaseDesc ShowcaseScene::load() {
    ShowcaseDesc d;
    d.file = file();
    Palette palette = Palette::load(LevelLoader::levelsDir() / "palette.json");
    nlohmann::json doc = engine::Resources::parseFile(d.file);
    // The reader comes before the type check because the check reports its error through it.
    ContentReader root(d.file, doc);
    if (!doc.is_object()) {
        root.fail("an object");
    }
    ContentReader texts = root.child("texts");
    d.statusFormat = texts.get<std::string>("status");
    d.restart = texts.get<std::string>("restart");
    ContentReader states = texts.child("states");
    // refreshStatus uses the state's number as an index into this list, so the order has to follow
    // the play controller's states.
    for (const char* s : {"NotStarted", "Started", "GameOver", "Win"}) {
        d.stateNames.push_back(states.get<std::string>(s));
    }
    d.blendTime = root.child("blendTime").between(0.0f, 10.0f);
    ContentReader look = root.child("colors");
    d.background = palette.read(look.child("background"));
    d.panel = palette.read(look.child("panel"));
    d.button = palette.read(look.child("button"));
    d.selectedButton = palette.read(look.child("selectedButton"));
    d.ink = palette.read(look.child("ink"));
    d.labelInk = palette.read(look.child("labelInk"));

    ContentReader list = root.child("stations");
    // An empty list is refused too, so the select(0) that ends the build has a station to show.
    if (!list.json().is_array() || list.size() == 0) {
        list.fail("an array of at least one station");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ContentReader s = list.at(i);
        const std::string key = s.get<std::string>("key");
        const StationKind* kind = kindOf(key);
        if (!kind) {
            std::string known;
            for (const StationKind& k : stationKinds()) {
                known += known.empty() ? "" : ", ";
                known += k.key;
            }
            s.child("key").fail("one of " + known);
        }
        // Keys must be unique: station() and the kit's find() stop at the first match, and the
        // dump stores pieces by key, where a second entry would replace the first.
        for (const StationDesc& seen : d.stations) {
            if (seen.key == key) {
                s.child("key").fail("a station not listed before");
            }
        }
        // kind is dereferenced without another check, which relies on fail having thrown for an
        // unknown key.
        d.stations.push_back(readStation(*kind, s, palette));
    }
    return d;
}

void ShowcaseScene::build(engine::Scene&) {
    build(load());
}

void ShowcaseScene::build(const ShowcaseDesc& desc) {
    framework::GameData::Instance();
    // Lives until the function returns, so it spans everything created below and the first
    // selection.
    engine::Engine::DeferCreation batch;

    // The real play controller and game screen controller, without the puzzle's screen: the
    // kit reads the level's state, its start and its diamonds from them.
    GameScreen::Controllers level = GameScreen::createControllers(false);
    // The interface hangs under the screen controller's own object, and stationCamera looks for
    // the Canvas on that same object.
    Transform& screen = level.ui->transform();
    level.ui->gameObject().addComponent<CanvasFit>();

    GameObject* camObject = GameObject::create("Main Camera");
    camObject->setTag(engine::Camera::kMainTag);
    auto* camera = camObject->addComponent<engine::Camera>();
    camera->clearColor = desc.background;
    camera->farClip = 300.0f;
    camObject->addComponent<platform::vcam::CameraBrain>()->blendTime = desc.blendTime;

    GameObject* kitObject = GameObject::create("Showcase");
    auto* kit = kitObject->addComponent<ShowcaseStations>();
    kit->statusFormat = desc.statusFormat;
    kit->stateNames = desc.stateNames;

    // Heading: the station's title and what to try, and the level's state underneath.
    const Vec2 top(0.5f, 1.0f);
    // The station cameras count this same constant as covered height, so the band must not be
    // resized apart from it.
    band("ShowcaseBand", screen, 1.0f, ShowcaseBuild::kHeadingHeight, desc.panel);
    kit->titleText = UiKit::label("StationTitle", screen, top, Vec2(0, -62), Vec2(700, 90), 58, "",
                                  desc.ink, engine::TextAlign::MiddleCenter);
    kit->helpText = UiKit::label("StationHelp", screen, top, Vec2(0, -165), Vec2(1040, 120), 34, "",
                                 desc.ink, engine::TextAlign::MiddleCenter);
    kit->statusText = UiKit::label("LevelStatus", screen, top, Vec2(0, -270), Vec2(1040, 60), 34,
                                   "", desc.selectedButton, engine::TextAlign::MiddleCenter);
    engine::Image* restart = UiKit::image("RestartShowcase", screen, Vec2(1, 1), Vec2(-115, -62),
                                          Vec2(190, 76), "button", desc.button, false);
    UiKit::label("RestartShowcaseLabel", restart->transform(), Vec2(0.5f, 0.5f), Vec2(0, 2),
                 Vec2(190, 76), 32, desc.restart, desc.ink, engine::TextAlign::MiddleCenter);
    // Captures nothing, so the handler does not depend on objects of the scene being replaced.
    UiKit::makeButton(*restart, [] { engine::Engine::get().loadScene(SceneCatalog::kShowcase); });

    // The braces fill the members in their declared order. The shapes are made once here and
    // shared by the stations; the other members are references that must outlive b.
    ShowcaseBuild b{desc, ShowcaseShapes::make(), *kit, *camera, *level.game, screen};
    for (const StationDesc& s : desc.stations) {
        // Content order decides a station's place along x and its index in the kit. The pointer is
        // used unchecked because load accepts only keys from the table.
        kindOf(s.key)->build(b);
    }

    // One button per station along the bottom, four to a row.
    band("StationBand", screen, 0.0f, 260.0f, desc.panel);
    const auto& stations = kit->stations();
    // The table has eight kinds and load refuses repeats, so two rows are enough, at y = 190 and y
    // = 70. A ninth station would start a third row at y = -50, below the bottom edge.
    const int perRow = 4;
    for (size_t i = 0; i < stations.size(); ++i) {
        const int col = static_cast<int>(i) % perRow;
        const int row = static_cast<int>(i) / perRow;
        // A short last row is centred too.
        const int inRow = std::min(perRow, static_cast<int>(stations.size()) - row * perRow);
        // With six stations the second row holds two, so inRow is 2 and x comes to (0 - 0.5) * 260
        // = -130 and (1 - 0.5) * 260 = 130.
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * 260.0f;
        engine::Image* face = UiKit::image("Station_" + stations[i].key, screen, Vec2(0.5f, 0.0f),
                                           Vec2(x, 190 - 120.0f * static_cast<float>(row)),
                                           Vec2(245, 100), "button", desc.button, false);
        UiKit::label("Station_" + stations[i].key + "Label", face->transform(), Vec2(0.5f, 0.5f),
                     Vec2(0, 2), Vec2(245, 100), 31, stations[i].title, desc.ink,
                     engine::TextAlign::MiddleCenter);
        const int index = static_cast<int>(i);
        // The handler holds a Ref and an index, so a press after the kit is gone does nothing.
        engine::Ref<ShowcaseStations> k(kit);
        UiKit::makeButton(*face, [k, index] {
            if (k) {
                k->select(index);
            }
        });
        // Pushed in station order, since select matches buttons to stations by index.
        kit->stationButtons.push_back(face);
    }
    // Both colours must be in place before select, which paints each button with one of them.
    kit->selectedColor = desc.selectedButton;
    kit->buttonColor = desc.button;
    // Leaves only the first station active and fills the title and help texts, which were created
    // empty.
    kit->select(0);
}

}  // namespace scenes
