#pragma once
// The game's settings asset: the time scale a level scene starts with, and two values the asset
// carries for tools.

#include "engine/resources/ContentReader.h"
#include "framework/utility/SingletonScriptableObject.h"

namespace framework {

class GameData : public SingletonScriptableObject<GameData> {
  public:
    static constexpr const char* kAssetType = "GameData";

    // Slower than a hundredth the level seems frozen; faster than a hundredfold it is over
    // before it is seen.
    static constexpr float kMinTimeScale = 0.01f;
    static constexpr float kMaxTimeScale = 100.0f;
    static constexpr float kMinTargetFPS = 1.0f;
    static constexpr float kMaxTargetFPS = 1000.0f;

    float timeScale = 1.0f;
    float targetFPS = 60.0f;
    int firstLevelAfterFinish = 0;

    void read(const engine::ContentReader& r);
};

}  // namespace framework
