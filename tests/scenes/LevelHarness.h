#pragma once
// A level scene run headless (at 1080 x 1920 unless told) from stored progress, with helpers to
// read its board and to drag pieces with real touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentError.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneDesc.h"

namespace scenes_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "slotsort-scenes-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Which level object the stored progress asks for.
struct Pick {
    int scene = scenes::SceneCatalog::kNormalLevel;
    // Normal scene: a generated pyramid (kind 0..3, depth) or a custom list and step.
    bool generated = false;
    int kind = 0;
    int depth = 3;
    int list = 0;
    int step = 0;
    // Challenge scene: the map index.
    int challenge = 0;
    // Where the content says the holding slot stands once the board is built.
    engine::Vec3 holdAt;
    std::string label;
    // A fresh player's first run, with the tutorial hand.
    bool tutorial = false;
    // Nothing stored at all: the game as a new player first opens it.
    bool fresh = false;
};

inline void PrintTo(const Pick& p, std::ostream* os) {
    *os << p.label;
}

// Every level the content ships, with the generated pyramids of every kind from depth minDepth to
// maxDepth. The table is read from the content; a broken scene file becomes one case labelled
// "content_error" (list -2).
inline std::vector<Pick> shippedLevels(int minDepth, int maxDepth) {
    std::vector<Pick> out;
    const char* kinds[4] = {"cube", "hexagon", "pencil", "bottle"};
    try {
        scenes::SceneDesc normal =
            scenes::LevelLoader::loadScene(scenes::SceneCatalog::kNormalLevel);
        const std::vector<int>* lists[4] = {&normal.hexalvlpen, &normal.hexapencustom,
                                            &normal.hexalvlhexapen, &normal.pencustom};
        for (int i = 0; i < static_cast<int>(normal.levels.size()); ++i) {
            if (i == game::LevelManager::kProceduralLevel) {
                for (int kind = 0; kind < 4; ++kind) {
                    for (int depth = minDepth; depth <= maxDepth; ++depth) {
                        Pick p;
                        p.generated = true;
                        p.kind = kind;
                        p.depth = depth;
                        // Pencil boards put the one holding slot at their own fixed offset.
                        engine::Vec3 pencil = depth < 7 ? engine::Vec3(1.43f, -1.21f, 0)
                                                        : engine::Vec3(1.1f, -0.43f, 0);
                        p.holdAt = normal.levels[static_cast<size_t>(i)].holdAt +
                                   (kind == 2 ? pencil : engine::Vec3());
                        p.label =
                            std::string("generated_") + kinds[kind] + "_" + std::to_string(depth);
                        out.push_back(p);
                    }
                }
                continue;
            }
            Pick p;
            p.list = -1;
            for (int c = 0; c < 4 && p.list < 0; ++c) {
                auto it = std::find(lists[c]->begin(), lists[c]->end(), i);
                if (it != lists[c]->end()) {
                    p.list = c;
                    p.step = static_cast<int>(it - lists[c]->begin());
                }
            }
            p.label = "normal_" + std::to_string(i);
            p.holdAt = normal.levels[static_cast<size_t>(i)].holdAt;
            out.push_back(p);
        }
        scenes::SceneDesc challenge =
            scenes::LevelLoader::loadScene(scenes::SceneCatalog::kChallengeLevel);
        for (int i = 0; i < static_cast<int>(challenge.levels.size()); ++i) {
            Pick p;
            p.scene = scenes::SceneCatalog::kChallengeLevel;
            p.challenge = i;
            p.label = "challenge_" + std::to_string(i);
            p.holdAt = challenge.levels[static_cast<size_t>(i)].holdAt;
            out.push_back(p);
        }
    } catch (const engine::ContentError& e) {
        Pick p;
        p.list = -2;
        p.label = "content_error";
        out.push_back(p);
    }
    return out;
}

class LevelRun {
  public:
    explicit LevelRun(const Pick& pick, int width = 1080, int height = 1920) : hb_(width, height) {
        engine::PrefStore& store = engine::PrefStore::open(dir_.path());
        if (!pick.fresh) {
            storePick(store, pick);
        }
        engine_ = std::make_unique<engine::Engine>(&hb_);
        engine::Random::seed(20240607u);
        scenes::SceneCatalog::registerAll(*engine_);
        engine_->loadScene(pick.scene);
        engine_->runFrames(2);
    }
    ~LevelRun() {
        engine_.reset();
        engine::PrefStore::close();
    }

    static void storePick(engine::PrefStore& store, const Pick& pick) {
        store.setInt("isTutorial", pick.tutorial ? 1 : 0);
        std::vector<int32_t> steps{0, 0, 0, 0, 3, 3, 3, 3};
        if (pick.scene == scenes::SceneCatalog::kChallengeLevel) {
            store.setInt("ChallengeLevel", pick.challenge);
        } else if (pick.generated) {
            store.setInt("lvlType", 1);
            store.setInt("proceduralLevelIndex", 4 + pick.kind);
            steps[static_cast<size_t>(4 + pick.kind)] = pick.depth;
        } else {
            store.setInt("lvlType", 0);
            store.setInt("customLevelIndex", pick.list);
            steps[static_cast<size_t>(pick.list)] = pick.step;
        }
        store.setString("currentStepOfLevelJson", game::LevelManager::toJson(steps));
    }

    engine::Engine& engine() { return *engine_; }
    backend::HeadlessBackend& input() { return hb_; }
    game::PyramidGenerator* board() const { return game::PyramidGenerator::instance.get(); }
    engine::Camera& camera() const { return *engine::Camera::main(); }

    // Every slot of the board, the holding slot last.
    std::vector<game::PenSlot*> slots() const {
        std::vector<game::PenSlot*> out;
        for (auto& s : board()->pyramidCubeList) {
            out.push_back(s->getComponent<game::PenSlot>());
        }
        out.push_back(board()->emptyArea->gameObject().getComponent<game::PenSlot>());
        return out;
    }
    std::vector<engine::GameObject*> pieces() const {
        std::vector<engine::GameObject*> out;
        for (auto& p : board()->pencilList) {
            out.push_back(p.get());
        }
        return out;
    }

    engine::Vec2 screenOf(const engine::Vec3& world) const {
        return camera().worldToScreenPoint(world).xy();
    }
    // What a ray from the camera through a screen point meets first.
    engine::Transform* firstHit(const engine::Vec2& screen) const {
        engine::RayHit hit;
        if (!engine::Physics::cast(camera().screenPointToRay(screen), hit)) {
            return nullptr;
        }
        return hit.transform;
    }

    // Presses at from, drags to to over `steps` frames and lets go.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        hb_.press(from);
        engine_->frame();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            hb_.move(from + (to - from) * t);
            engine_->frame();
        }
        hb_.release(to);
        engine_->frame();
    }

  private:
    TempDir dir_;
    backend::HeadlessBackend hb_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace scenes_test
