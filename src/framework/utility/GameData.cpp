#include "framework/utility/GameData.h"

namespace framework {
namespace {

// An optional number within [lo, hi]; a missing one keeps value.
float optionalBetween(const engine::ContentReader& r, const char* key, float value, float lo,
                      float hi) {
    return r.has(key) ? r.child(key).between(lo, hi) : value;
}

}  // namespace

void GameData::read(const engine::ContentReader& r) {
    timeScale = optionalBetween(r, "timeScale", timeScale, kMinTimeScale, kMaxTimeScale);
    targetFPS = optionalBetween(r, "targetFPS", targetFPS, kMinTargetFPS, kMaxTargetFPS);
    firstLevelAfterFinish = r.get<int>("firstLevelAfterFinish", firstLevelAfterFinish);
}

}  // namespace framework
