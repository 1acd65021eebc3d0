#pragma once
// Reads a level scene's content: the scene file, its level files filled in from the defaults,
// and the palette. Every problem is a ContentError naming the file, the JSON path and what was
// expected; nothing is built until the whole scene has been read.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/resources/ContentReader.h"
#include "scenes/LevelDesc.h"
#include "scenes/Palette.h"
#include "scenes/SceneDesc.h"

namespace scenes {

class LevelLoader {
  public:
    // What a playable level stays within. Positions (board, camera, holding slot, hand-laid
    // slots) are world units: far beyond the board a float has no precision left to move a piece
    // by.
    static constexpr float kMaxCoordinate = 10000.0f;
    // The placement offset moves a piece off its slot's point, by less than a slot apart.
    static constexpr float kMaxOffset = 100.0f;
    // Euler angles in degrees.
    static constexpr float kMaxAngle = 360.0f;
    static constexpr float kMinSlotScale = 0.01f;
    static constexpr float kMaxSlotScale = 100.0f;
    // Pyramid and square board depths, and the generated steps: a depth-30 pyramid already has
    // 465 slots.
    static constexpr int kMaxDepth = 30;
    static constexpr int kMaxMoveCount = 100000;
    static constexpr int kMaxGameSeconds = 86400;

    // The folder holding levels/ and scenes/; the repository's content/ unless set. Tests point
    // it at fixtures.
    static void setContentRoot(std::filesystem::path root);
    static std::filesystem::path contentRoot();
    static std::filesystem::path levelsDir() { return contentRoot() / "levels"; }
    // scenes/normal.json for the normal level scene, scenes/challenge.json for the challenge one.
    static std::filesystem::path sceneFile(int buildIndex);

    static SceneDesc loadScene(int buildIndex);
    static SceneDesc loadSceneFile(const std::filesystem::path& file, bool challenge);
    // The same scene without a copy: the kept description, read-only, for as long as it is held
    // (a later read of changed files keeps a new one and leaves this one as it was).
    static std::shared_ptr<const SceneDesc> keptScene(int buildIndex);
    static std::shared_ptr<const SceneDesc> keptSceneFile(const std::filesystem::path& file,
                                                          bool challenge);

    // One level file; defaults fill in what it leaves out (defaults may be a missing reader).
    static LevelDesc loadLevel(const engine::ContentReader& level,
                               const engine::ContentReader& defaults, const Palette& palette);

  private:
    // Reads a scene from its documents (palette, defaults, scene file), appending its level
    // files and their documents.
    static SceneDesc readSceneFile(const std::filesystem::path& file, bool challenge,
                                   std::vector<std::shared_ptr<const nlohmann::json>>& docs,
                                   std::vector<std::filesystem::path>& levelFiles);
};

}  // namespace scenes
