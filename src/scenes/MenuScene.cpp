#include "scenes/MenuScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelLoader.h"
#include "scenes/MenuMap.h"
#include "scenes/MenuScreen.h"
#include "scenes/Palette.h"
#include "scenes/SceneCatalog.h"

namespace scenes {

namespace fs = std::filesystem;
using engine::ContentReader;

namespace {

// More levels than this on one ground would run off its island.
constexpr int kMaxButtonsPerGround = 12;
// The map is built level by level; a challenge list this long is not a map.
constexpr int kMaxChallenges = 500;

}  // namespace

fs::path MenuScene::menuFile() {
    return LevelLoader::contentRoot() / "scenes" / "menu.json";
}

MenuDesc MenuScene::load() {
    MenuDesc d;
    d.file = menuFile();
    d.privacyPolicyUrl = GameScreen::loadSettings().privacyPolicyUrl;
    Palette palette = Palette::load(LevelLoader::levelsDir() / "palette.json");

    std::shared_ptr<const nlohmann::json> kept = engine::Resources::cachedFile(d.file);
    const nlohmann::json& doc = *kept;
    ContentReader root(d.file, doc);
    if (!doc.is_object()) {
        root.fail("an object");
    }
    ContentReader t = root.child("texts");
    d.title = t.get<std::string>("title");
    d.subtitle = t.get<std::string>("subtitle");
    d.levelCaption = t.get<std::string>("level");
    d.play = t.get<std::string>("play");
    d.homeTab = t.get<std::string>("homeTab");
    d.challengeTab = t.get<std::string>("challengeTab");
    d.mapTitle = t.get<std::string>("mapTitle");
    d.notReady = t.get<std::string>("notReady");

    ContentReader m = root.child("map");
    d.buttonsPerGround = m.child("buttonsPerGround").between(1, kMaxButtonsPerGround);
    d.buttonSpacing = m.child("buttonSpacing").between(1.5f, 10.0f);
    d.groundGap = m.child("groundGap").between(0.0f, 20.0f);
    ContentReader grounds = m.child("grounds");
    grounds.json();
    if (grounds.size() == 0) {
        grounds.fail("at least one ground");
    }
    for (size_t i = 0; i < grounds.size(); ++i) {
        ContentReader g = grounds.at(i);
        d.grounds.push_back({g.get<std::string>("name"), palette.read(g.child("color")),
                             palette.read(g.child("rim"))});
    }
    d.water = palette.read(m.child("water"));
    d.locked = palette.read(m.child("locked"));
    d.unlocked = palette.read(m.child("unlocked"));
    d.completed = palette.read(m.child("completed"));
    d.purchase = palette.read(m.child("purchase"));
    d.rewarded = palette.read(m.child("rewarded"));

    // Only the length of the challenge scene's level list matters here.
    fs::path challenge = LevelLoader::sceneFile(SceneCatalog::kChallengeLevel);
    std::shared_ptr<const nlohmann::json> cdoc = engine::Resources::cachedFile(challenge);
    ContentReader levels = ContentReader(challenge, *cdoc).child("levels");
    levels.json();
    if (!levels.json().is_array()) {
        levels.fail("an array of level files");
    }
    if (levels.size() > static_cast<size_t>(kMaxChallenges)) {
        levels.fail("at most " + std::to_string(kMaxChallenges) + " levels");
    }
    d.challengeCount = static_cast<int>(levels.size());
    return d;
}

void MenuScene::build(engine::Scene&) {
    build(load());
}

void MenuScene::build(const MenuDesc& desc) {
    engine::Engine::DeferCreation batch;
    // The screen's controller is made first: the map and its buttons reach it on their first
    // frame, and the screen reads the stored flag that opens the map.
    MenuScreen::Parts screen = MenuScreen::build(desc);
    MenuMap::build(desc, screen);
}

}  // namespace scenes
