/*
 * Gives each menu test its own engine, headless screen and store in a temporary directory. A test
 * writes stored and remote values first, calls open() to load the scene, and then acts through
 * script() or the backend and reads results through the accessors or dump(). The accessors follow
 * static instances of the scene's managers, so they are valid only once the scene is open. The
 * runner's text output is kept in a member, from which dump() parses its JSON.
 */
#pragma once
// The real main menu scene, headless, on a fresh store: stored values are set before it loads,
// and the player's taps and drags go through the scenario runner's touches or the backend.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/WorldText.h"
#include "game/level/LevelManager.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGroundManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "platform/RemoteConfig.h"
#include "scenes/SceneCatalog.h"

namespace menutest {

class MenuFixture : public testing::Test {
  protected:
    static constexpr int kLevels = 14;

    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-menu-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // real directory name.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::PrefStore::open(dir);
        platform::RemoteConfig::reset();
        e = std::make_unique<engine::Engine>(&hb);
        scenes::SceneCatalog::registerAll(*e);
    }
    void TearDown() override {
        // The engine goes first, while the store is still open, and the directory is removed only
        // after the store has been closed.
        e.reset();
        platform::RemoteConfig::reset();
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }

    engine::PrefStore& store() { return engine::PrefStore::current(); }
    static std::string list(const std::vector<int32_t>& v) { return game::LevelManager::toJson(v); }
    // A stored list of kLevels entries starting with these.
    static std::string padded(std::vector<int32_t> v) {
        // Missing entries become 0, so padded({1, 1}) is two ones and twelve zeros; entries beyond
        // 14 would be cut off.
        v.resize(kLevels, 0);
        return list(v);
    }

    void open() {
        e->loadScene(scenes::SceneCatalog::kMainMenu);
        e->runFrames(2);
    }
    game::MainMenuUIManager& ui() { return *game::MainMenuUIManager::instance; }
    game::MainMenuGroundManager& map() { return *game::MainMenuGroundManager::instance; }
    // Levels count from 1 and the list from 0. Level 0 or 15 makes at() throw instead of reading
    // out of range.
    game::LevelButton& button(int level) { return *map().lvlButtons.at(level - 1); }

    // Runs script lines; false with the runner's message in `why`.
    bool script(const std::string& lines, std::string* why = nullptr) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        app::ScenarioRunner runner(*e, out, err);
        int rc = runner.run(in, "test");
        output = out.str();
        if (why) {
            *why = err.str();
        }
        return rc == 0;
    }
    nlohmann::json dump() {
        EXPECT_TRUE(script("dump\n"));
        // Parsing throws if the output is not JSON, so a failed dump ends the test here.
        return nlohmann::json::parse(output);
    }

    std::filesystem::path dir;
    // Declared before the engine, which holds a pointer to it, so it is built first and destroyed
    // last.
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<engine::Engine> e;
    std::string output;
};

}  // namespace menutest
